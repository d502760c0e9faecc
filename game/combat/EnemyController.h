#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/player/DamageableActor.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

// An enemy: walks with its navigation agent, carries a health bar, falls to the sword, and when killed
// shrinks away and leaves a pooled death effect. It is on the manager's list while it is enabled.
class EnemyController : public Combat::DamageableActor {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Collider> collider;
    int level = 0;  // 0-based; melee damage scales with level + 1

    ToolType RequiredAttackTool() const override { return ToolType::Sword; }
    bool Despawning() const { return despawning; }

    // Seconds a dead enemy lies before it shrinks, and seconds it takes to shrink.
    static constexpr float LieSeconds = 1.0f;
    static constexpr float ShrinkSeconds = 0.25f;

protected:
    float MaxSpeed() const override { return maxSpeed; }
    engine::Bounds GetBounds() const override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLoseHealth(int amount) override;
    void OnHealthDepleted() override;

    static const int HurtId;
    static const int DeadId;

    float maxSpeed = 0.0f;  // metres per second: the agent's speed as configured

private:
    void LeaveManager();
    engine::Routine Despawn();

    bool despawning = false;
};
