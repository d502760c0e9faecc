#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/reflect/Hook.h"
#include "game/pool/Pool.h"
#include "game/pool/PoolableParticleSystem.h"

class EnemyController;

// One per scene: picks one of the enemy setups at random, keeps the living enemies, tells its hook once
// when all are gone, and pools the death effects.
class EnemyManager : public engine::Behaviour {
public:
    engine::Hook<> onAllEnemiesCleared;
    std::vector<engine::Ref<engine::GameObject>> enemySetups;  // alternative groups; one is kept
    std::shared_ptr<engine::Template> deathParticleTemplate;

    // The recorded manager; when none is, the first of the active scene is recorded and initialised.
    static EnemyManager* Instance();
    static void Reset();

    void AddEnemy(EnemyController* enemy);
    void RemoveEnemy(EnemyController* enemy);
    // A death effect from the pool, active, going back into the pool when its particles stop.
    PoolableParticleSystem* GetDeathParticles();

    const std::vector<engine::Ref<EnemyController>>& EnemiesInLevel() const { return enemiesInLevel; }
    bool Cleared() const { return cleared; }
    // The setup chosen at start; -1 when there was none to choose.
    int ChosenSetup() const { return chosenSetup; }

    static constexpr int DeathParticlePoolSize = 10;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialise();
    void CheckCleared();

    static inline engine::Ref<EnemyManager> instance;

    std::vector<engine::Ref<EnemyController>> enemiesInLevel;
    std::unique_ptr<Pool::Pool<PoolableParticleSystem>> deathParticlePool;
    bool initialised = false;
    bool cleared = false;
    bool listening = false;  // enabled: only then is the last enemy's leaving told
    int chosenSetup = -1;
};
