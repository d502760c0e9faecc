#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/player/DamageableActor.h"

namespace engine {
class Animator;
class Drawable;
class Joystick;
}  // namespace engine
class CharacterMotor;

// The player's character: walks with the on-screen joystick at full speed whatever the push, faces
// its way, tells when running starts and stops, pushes loose physics objects, and dies.
class PlayerController : public Combat::DamageableActor {
public:
    engine::Ref<engine::Drawable> characterRenderer;
    engine::Ref<engine::Joystick> controlJoystick;
    engine::Ref<engine::Animator> playerAnimator;
    // Walks through the physics world when set (stopped and slid along by what is solid); without it
    // the character moves straight through everything.
    engine::Ref<CharacterMotor> motor;
    float maxSpeed = 4.0f;  // world units per second
    engine::Hook<> onStartRun;
    engine::Hook<> onEndRun;

    ToolType RequiredAttackTool() const override { return ToolType::Sword; }
    bool Moving() const { return moving; }
    const glm::vec3& Movement() const { return movement; }

protected:
    float MaxSpeed() const override { return maxSpeed; }
    engine::Bounds GetBounds() const override;
    void OnUpdate() override;
    void OnHealthDepleted() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    glm::vec2 StickDirection() const;

    glm::vec3 movement{0.0f};
    bool moving = false;
};

// Copies the player's speed into another animator's "Speed" (the pet's, say).
class SetAnimatorSpeedFromNavMesh : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<PlayerController> player;

protected:
    void OnUpdate() override;
};
