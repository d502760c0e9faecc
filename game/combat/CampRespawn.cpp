#include "game/combat/CampRespawn.h"

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "game/combat/EnemyManager.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"

namespace {

Zelk::General::SetTimer* RunningTimer(const std::string& key) {
    // The saved timers come back once the first scene has opened; the camp must know before its
    // manager wakes in that very scene, so it asks for them first.
    if (!Zelk::IdleTime::OfflineTimerManager::HasInitializedTimers())
        Zelk::IdleTime::OfflineTimerManager::InitializeTimers();
    Zelk::General::SetTimer* timer = nullptr;
    if (!Zelk::IdleTime::OfflineTimerManager::TryGetTimer(key, timer) || !timer) return nullptr;
    return timer->TimeRemaining() > 0.0 ? timer : nullptr;
}

}  // namespace

void CampRespawn::OnCreate() {
    auto* watched = manager.Get();
    if (!watched) return;
    for (const auto& setup : watched->enemySetups) {
        auto* original = setup.Get();
        if (!original) continue;
        const bool wasActive = original->ActiveSelf();
        // Copied switched off, so the copy's enemies never wake, register or take a frame.
        original->SetActive(false);
        auto* spare = engine::Instantiate(*original, &GetTransform());
        original->SetActive(wasActive);
        spare->SetName(original->Name() + " (spare)");
        spares.emplace_back(spare);
    }
    // Still cleared from an earlier game: the camp stays empty until the timer ends.
    if (RunningTimer(timerKey)) {
        watched->enemySetups.clear();
        WaitForTimer();
    }
}

void CampRespawn::OnStart() {
    if (auto* watched = manager.Get()) Watch(*watched);
}

void CampRespawn::OnDestroy() {
    Zelk::General::SetTimer* timer = nullptr;
    if (timerToken && Zelk::IdleTime::OfflineTimerManager::TryGetTimer(timerKey, timer) && timer)
        timer->TimerCompleteAction.Remove(timerToken);
    timerToken = 0;
}

void CampRespawn::Watch(EnemyManager& watched) {
    watched.onAllEnemiesCleared.AddListener(this, &CampRespawn::OnCleared);
}

void CampRespawn::OnCleared() {
    Zelk::IdleTime::OfflineTimerManager::CreateAndStartTimer(timerKey, respawnSeconds);
    WaitForTimer();
}

void CampRespawn::WaitForTimer() {
    Zelk::General::SetTimer* timer = nullptr;
    if (!Zelk::IdleTime::OfflineTimerManager::TryGetTimer(timerKey, timer) || !timer) return;
    if (timerToken) timer->TimerCompleteAction.Remove(timerToken);
    timerToken = timer->TimerCompleteAction.Add(this, &CampRespawn::Respawn);
}

void CampRespawn::Respawn() {
    auto* old = manager.Get();
    if (!old) return;
    Zelk::General::SetTimer* timer = nullptr;
    if (timerToken && Zelk::IdleTime::OfflineTimerManager::TryGetTimer(timerKey, timer) && timer)
        timer->TimerCompleteAction.Remove(timerToken);
    timerToken = 0;
    Zelk::IdleTime::OfflineTimerManager::DeleteTimer(timerKey);
    // A new life: made switched off so it takes its setups and hook before it picks a group.
    auto* life = engine::GameObject::Create("Camp Life " + std::to_string(returns + 1), &GetTransform());
    life->SetActive(false);
    auto* fresh = life->AddComponent<EnemyManager>();
    fresh->onAllEnemiesCleared = old->onAllEnemiesCleared;
    fresh->deathParticleTemplate = old->deathParticleTemplate;
    for (const auto& setup : old->enemySetups)
        if (auto* spent = setup.Get()) engine::Destroy(spent);
    for (const auto& spare : spares) {
        auto* original = spare.Get();
        if (!original) continue;
        auto* copy = engine::Instantiate(*original, &GetTransform());
        copy->SetName(original->Name().substr(0, original->Name().size() - std::string(" (spare)").size()));
        fresh->enemySetups.emplace_back(copy);
    }
    engine::Destroy(old);
    manager = fresh;
    life->SetActive(true);
    Watch(*fresh);
    ++returns;
}
