/*
 * Turns the joystick's direction into movement each frame: past the dead zone the character steps
 * through the motor, or by its transform without one, and turns to face its way; otherwise it
 * rests. The moving flag remembers the last frame's outcome, so the run hooks fire on a change and
 * not on every frame. Collisions read the same stick to push tagged bodies, and depleted health
 * disables the component and sets the death trigger.
 */
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Drawable.h"
#include "engine/ui/Joystick.h"
#include "game/player/CharacterMotor.h"

namespace {
const int kSpeedId = engine::Animator::StringToHash("Speed");
const int kDeadId = engine::Animator::StringToHash("Dead");
constexpr float kPushStrength = 10.0f;  // newtons per unit of stick
}  // namespace

glm::vec2 PlayerController::StickDirection() const {
    auto* stick = controlJoystick.Get();
    return stick ? stick->Direction() : glm::vec2(0.0f);
}

engine::Bounds PlayerController::GetBounds() const {
    if (auto* renderer = characterRenderer.Get()) return renderer->WorldBounds();
    return engine::Bounds(GetTransform().Position(), glm::vec3(0.0f));
}

void PlayerController::OnUpdate() {
    auto* stick = controlJoystick.Get();
    const glm::vec2 direction = StickDirection();
    const float length = glm::length(direction);
    auto* animator = playerAnimator.Get();
    // The test for exactly zero matters when the stick is missing or its dead zone is negative:
    // normalizing a zero vector below would give NaN.
    if (length <= (stick ? stick->DeadZone() : 0.0f) || length == 0.0f) {
        if (moving) onEndRun.Invoke();
        if (animator) animator->SetFloat(kSpeedId, 0.0f);
        speed = 0.0f;
        moving = false;
        return;
    }
    // The hook fires before moving is set, so a listener that asks Moving() still gets false.
    if (!moving) onStartRun.Invoke();
    movement = glm::vec3(direction.x, 0.0f, direction.y);
    auto& transform = GetTransform();
    // Normalizing drops the strength of the push: a stick at (0.3, 0.4) gives (0.6, 0, 0.8), so at
    // 4 units per second a frame of 0.02 s moves 0.08 units.
    const glm::vec3 step = glm::normalize(movement) * MaxSpeed() * engine::Time::DeltaTime();
    if (auto* walker = motor.Get())
        walker->Move(step);
    else
        transform.SetLocalPosition(transform.LocalPosition() + step);
    if (animator) animator->SetFloat(kSpeedId, MaxSpeed());
    moving = true;
    speed = maxSpeed;
    transform.SetRotation(engine::LookRotation(movement));
}

void PlayerController::OnHealthDepleted() {
    DamageableActor::OnHealthDepleted();
    SetEnabled(false);
    if (auto* animator = playerAnimator.Get()) animator->SetTrigger(kDeadId);
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    const float push = glm::length(StickDirection());
    auto* other = collision.collider.Get();
    if (!other || !other->GetGameObject().CompareTag("PhysicsObject")) return;
    auto* body = collision.rigidbody.Get();
    if (!body || collision.contacts.empty()) return;
    const glm::vec3 toward = collision.contacts.front().point - GetTransform().Position();
    // A contact at the character's own position has no direction to normalize.
    if (glm::dot(toward, toward) < 1e-12f) return;
    // Here the strength does count: a half push gives 5 newtons, and a stick at rest gives none.
    body->AddForce(glm::normalize(toward) * push * kPushStrength, engine::ForceMode::Force);
}

void SetAnimatorSpeedFromNavMesh::OnUpdate() {
    auto* animator = anim.Get();
    auto* target = player.Get();
    if (animator && target) animator->SetFloat("Speed", target->Speed());
}
