#include "game/combat/CombatTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/CampRespawn.h"
#include "game/combat/CampReward.h"
#include "game/combat/DamageOnCollision.h"
#include "game/combat/DamagePopoff.h"
#include "game/combat/DamageTextPool.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/HealthBar.h"
#include "game/combat/MeleeEnemyController.h"
#include "game/combat/PetController.h"
#include "game/resource/ResourceItemSpawnManager.h"

void RegisterCombatTypes(engine::TypeRegistry& registry) {
    engine::StaticResets::Register("DamageTextPool", &DamageTextPool::Reset);
    registry.Class<DamagePopoff>("DamagePopoff")
        .Base<engine::Behaviour>()
        .Field("textMesh", &DamagePopoff::textMesh)
        .Field("lifetime", &DamagePopoff::lifetime)
        .Field("yCurve", &DamagePopoff::yCurve)
        .Field("scaleCurve", &DamagePopoff::scaleCurve);
    registry.Class<DamageTextPool>("DamageTextPool")
        .Base<engine::Behaviour>()
        .Field("popoffTemplate", &DamageTextPool::popoffTemplate)
        .Field("initialSize", &DamageTextPool::initialSize);
    registry.Class<EnemyController>("EnemyController")
        .Base<Combat::DamageableActor>()
        .Field("animator", &EnemyController::animator)
        .Field("agent", &EnemyController::agent)
        .Field("collider", &EnemyController::collider)
        .Field("level", &EnemyController::level);
    registry.Class<MeleeEnemyController>("MeleeEnemyController")
        .Base<EnemyController>()
        .Field("pathRefreshRate", &MeleeEnemyController::pathRefreshRate)
        .Field("attackRange", &MeleeEnemyController::attackRange)
        .Field("attackDamagePerLevel", &MeleeEnemyController::attackDamagePerLevel)
        .Field("attackCooldown", &MeleeEnemyController::attackCooldown)
        .Field("aggroRange", &MeleeEnemyController::aggroRange)
        .Operation("AttackAnimationEvent", &MeleeEnemyController::AttackAnimationEvent);
    registry.Class<EnemyManager>("EnemyManager")
        .Base<engine::Behaviour>()
        .Field("onAllEnemiesCleared", &EnemyManager::onAllEnemiesCleared)
        .Field("enemySetups", &EnemyManager::enemySetups)
        .Field("deathParticleTemplate", &EnemyManager::deathParticleTemplate);
    engine::StaticResets::Register("EnemyManager", &EnemyManager::Reset);
    registry.Class<PetController>("PetController")
        .Base<engine::Behaviour>()
        .Field("agent", &PetController::agent)
        .Field("target", &PetController::target)
        .Field("animator", &PetController::animator)
        .Field("pathRefreshFrequency", &PetController::pathRefreshFrequency);
    registry.Class<HealthBar>("HealthBar")
        .Base<engine::Behaviour>()
        .Field("target", &HealthBar::target)
        .Field("fillBar", &HealthBar::fillBar)
        .Field("currentHealthLabel", &HealthBar::currentHealthLabel);
    registry.Class<DamageOnCollision>("DamageOnCollision")
        .Base<engine::Behaviour>()
        .Field("velocityMultiplier", &DamageOnCollision::velocityMultiplier)
        .Field("rigidbody", &DamageOnCollision::rigidbody)
        .Field("damageLayerMask", &DamageOnCollision::damageLayerMask);
    registry.Class<CampReward>("CampReward")
        .Base<engine::Behaviour>()
        .Field("spawnManager", &CampReward::spawnManager)
        .Field("dropPoint", &CampReward::dropPoint)
        .Field("yields", &CampReward::yields)
        .Operation("Drop", &CampReward::Drop);
    registry.Class<CampRespawn>("CampRespawn")
        .Base<engine::Behaviour>()
        .Field("manager", &CampRespawn::manager)
        .Field("respawnSeconds", &CampRespawn::respawnSeconds)
        .Field("timerKey", &CampRespawn::timerKey)
        .Operation("Respawn", &CampRespawn::Respawn);
}
