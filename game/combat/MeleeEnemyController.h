#pragma once

#include "engine/core/Ref.h"
#include "game/combat/EnemyController.h"

class PlayerController;

// Chases the player while it is within aggroRange and strikes it in melee: the attack animation's
// event lands the blow, and only on a player still within attackRange at that moment.
class MeleeEnemyController : public EnemyController {
public:
    float pathRefreshRate = 0.25f;  // seconds between new destinations
    float attackRange = 1.5f;       // metres
    int attackDamagePerLevel = 1;
    float attackCooldown = 1.2f;  // seconds between attacks
    float aggroRange = 8.0f;      // metres

    // Called by the attack animation at the moment of the blow.
    void AttackAnimationEvent();
    PlayerController* Target() const { return target.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnHealthDepleted() override;

    static const int AttackId;
    static const int SpeedId;

private:
    float SquaredDistanceToTarget() const;

    engine::Ref<PlayerController> target;
    float lastPathRefreshTime = 0.0f;  // game seconds
    float lastAttackTime = 0.0f;       // game seconds
};
