/*
 * Runs a chase-and-strike loop on top of the base enemy. An update inside the aggro range
 * refreshes the path when that is due, then starts an attack if the player is close and the
 * cooldown is over. The damage comes later, when the animation calls AttackAnimationEvent, which
 * measures the distance again.
 */
#include "game/combat/MeleeEnemyController.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/player/PlayerController.h"
#include "game/scene/SceneHelper.h"

const int MeleeEnemyController::AttackId = engine::Animator::StringToHash("Attack");
const int MeleeEnemyController::SpeedId = engine::Animator::StringToHash("Speed");

void MeleeEnemyController::OnCreate() {
    EnemyController::OnCreate();
    target = Zelk::SceneHelper::GetComponentInScene<PlayerController>(false);
}

float MeleeEnemyController::SquaredDistanceToTarget() const {
    // Dereferences target, so callers check it first; they also square their range to match, which
    // spares a square root.
    const glm::vec3 between = target->GetTransform().Position() - GetTransform().Position();
    return glm::dot(between, between);
}

void MeleeEnemyController::OnUpdate() {
    EnemyController::OnUpdate();
    if (!target) return;
    if (SquaredDistanceToTarget() >= aggroRange * aggroRange) return;
    const float now = engine::Time::TimeSinceStart();
    auto* walker = agent.Get();
    if (now > lastPathRefreshTime + pathRefreshRate) {
        if (walker) walker->SetDestination(target->GetTransform().Position());
        lastPathRefreshTime = now;
    }
    const bool cooled = now > lastAttackTime + attackCooldown;
    if (SquaredDistanceToTarget() < attackRange * attackRange && cooled) {
        if (auto* anim = animator.Get()) anim->SetTrigger(AttackId);
        // The agent stands until the cooldown is over: with 1.2 seconds, a strike at 10.0 lets it
        // walk again after 11.2, unless the player is still in reach and the next swing starts
        // instead.
        if (walker) walker->SetIsStopped(true);
        lastAttackTime = now;
    } else if (cooled) {
        if (walker) walker->SetIsStopped(false);
    }
    if (auto* anim = animator.Get()) anim->SetFloat(SpeedId, walker ? glm::length(walker->Velocity()) : 0.0f);
}

// The damage grows with the level: with attackDamagePerLevel at 1, level 0 takes 1 health and
// level 2 takes 3.
void MeleeEnemyController::AttackAnimationEvent() {
    if (!target) return;
    // A player who stepped away since the swing began is missed.
    if (SquaredDistanceToTarget() < attackRange * attackRange)
        target->IncrementHealth(-attackDamagePerLevel * (level + 1));
}

void MeleeEnemyController::OnHealthDepleted() {
    EnemyController::OnHealthDepleted();
    if (auto* walker = agent.Get()) walker->SetIsStopped(true);
}
