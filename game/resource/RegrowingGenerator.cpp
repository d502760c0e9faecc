#include "game/resource/RegrowingGenerator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"
#include "game/resource/ResourceGeneratorVisual.h"

namespace Resource {

using Zelk::IdleTime::OfflineTimerManager;

namespace {
// Shorter waits would let a player stand at one generator and harvest it without end; longer ones are
// the designer's to choose.
constexpr float MinRegrowSeconds = 1.0f;
}  // namespace

Zelk::General::SetTimer* RegrowingGenerator::RunningTimer() const {
    Zelk::General::SetTimer* timer = nullptr;
    if (regrowKey.empty() || !OfflineTimerManager::TryGetTimer(regrowKey, timer) || !timer) return nullptr;
    return timer->IsComplete() ? nullptr : timer;
}

float RegrowingGenerator::RegrowSecondsLeft() const {
    if (!HasBeenDepleted()) return 0.0f;
    auto* timer = RunningTimer();
    return timer ? static_cast<float>(timer->TimeRemaining()) : 0.0f;
}

void RegrowingGenerator::OnStart() {
    ResourceGenerator::OnStart();
    if (regrowKey.empty()) {
        engine::Log::Error("The generator '{}' has no regrowKey: it will not grow back",
                           GetGameObject().Name());
        return;
    }
    if (auto* timer = RunningTimer()) {
        // Spent in an earlier run or scene and still growing back: no blow, no burst, just what is left.
        MarkSpent();
        for (auto* collider : GetGameObject().GetComponentsInChildren<engine::Collider>(false))
            collider->SetEnabled(false);
        if (auto* look = resourceGeneratorVisual.Get()) look->GetGameObject().SetActive(false);
        startedSpentEvent.Invoke();
        WaitFor(*timer);
    } else if (OfflineTimerManager::HasTimer(regrowKey)) {
        // The wait ran out while the game was closed: it stands, and the finished timer is not kept.
        OfflineTimerManager::DeleteTimer(regrowKey);
    }
}

void RegrowingGenerator::OnHealthDepleted() {
    ResourceGenerator::OnHealthDepleted();
    if (regrowKey.empty()) return;
    const float wait = std::max(regrowSeconds, MinRegrowSeconds);
    if (auto* timer = OfflineTimerManager::CreateAndStartTimer(regrowKey, wait)) WaitFor(*timer);
}

void RegrowingGenerator::WaitFor(Zelk::General::SetTimer& timer) {
    timer.TimerCompleteAction.Add(this, &RegrowingGenerator::Regrow);
}

void RegrowingGenerator::Regrow() {
    if (!HasBeenDepleted()) return;
    OfflineTimerManager::DeleteTimer(regrowKey);
    RestoreFullHealth();
    RefreshVisual();
    for (auto* collider : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(true);
    regrownEvent.Invoke();
}

}  // namespace Resource
