#include "game/combat/EnemyManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/combat/EnemyController.h"
#include "game/scene/SceneHelper.h"

EnemyManager* EnemyManager::Instance() {
    if (!instance) {
        if (auto* found = Zelk::SceneHelper::GetComponentInScene<EnemyManager>(false)) {
            instance = found;
            found->Initialise();
        }
    }
    return instance.Get();
}

void EnemyManager::Reset() {
    instance = nullptr;
}

void EnemyManager::OnCreate() {
    // A manager already on its way out (its scene closing as the next one opens) gives up its place.
    if (auto* recorded = instance.Get();
        recorded && (recorded->IsPendingDestroy() || recorded->GetGameObject().IsPendingDestroy()))
        instance = nullptr;
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(&GetGameObject());
    Initialise();
}

void EnemyManager::OnEnable() {
    listening = true;
}

// A scene unloading disables the manager before its enemies: their leaving then is no victory, and a
// reward made now would land in a scene already half gone.
void EnemyManager::OnDisable() {
    listening = false;
}

void EnemyManager::OnDestroy() {
    // The next scene's manager must find the place free.
    if (instance.Get() == this) instance = nullptr;
}

void EnemyManager::Initialise() {
    if (initialised) return;
    initialised = true;
    enemiesInLevel.clear();
    deathParticlePool = std::make_unique<Pool::Pool<PoolableParticleSystem>>(
        std::make_unique<Pool::TemplateFactory<PoolableParticleSystem>>(deathParticleTemplate),
        deathParticleTemplate ? DeathParticlePoolSize : 0);
    if (enemySetups.empty()) {
        engine::Log::Warning("{}: no enemy setups to choose from", Name());
        return;
    }
    chosenSetup = engine::Random::Global().Range(0, static_cast<int>(enemySetups.size()));
    // The others go first, so no enemy of theirs registers before the chosen group does.
    for (int i = 0; i < static_cast<int>(enemySetups.size()); ++i)
        if (i != chosenSetup)
            if (auto* setup = enemySetups[static_cast<std::size_t>(i)].Get()) setup->SetActive(false);
    if (auto* chosen = enemySetups[static_cast<std::size_t>(chosenSetup)].Get()) chosen->SetActive(true);
}

void EnemyManager::AddEnemy(EnemyController* enemy) {
    enemiesInLevel.emplace_back(enemy);
}

void EnemyManager::RemoveEnemy(EnemyController* enemy) {
    const auto at =
        std::find_if(enemiesInLevel.begin(), enemiesInLevel.end(),
                     [enemy](const engine::Ref<EnemyController>& listed) { return listed.Get() == enemy; });
    if (at != enemiesInLevel.end()) enemiesInLevel.erase(at);
    CheckCleared();
}

void EnemyManager::CheckCleared() {
    std::erase_if(enemiesInLevel, [](const engine::Ref<EnemyController>& listed) { return !listed; });
    if (!enemiesInLevel.empty() || !initialised || cleared || !listening) return;
    cleared = true;
    onAllEnemiesCleared.Invoke();
}

PoolableParticleSystem* EnemyManager::GetDeathParticles() {
    if (!deathParticlePool || !deathParticleTemplate) return nullptr;
    PoolableParticleSystem* effect = deathParticlePool->Allocate();
    if (!effect) return nullptr;
    effect->GetGameObject().SetActive(true);
    engine::Ref<PoolableParticleSystem> handle(effect);
    engine::Ref<EnemyManager> self(this);
    effect->Setup([self, handle] {
        auto* manager = self.Get();
        auto* done = handle.Get();
        if (manager && done && manager->deathParticlePool) manager->deathParticlePool->Release(done);
    });
    return effect;
}
