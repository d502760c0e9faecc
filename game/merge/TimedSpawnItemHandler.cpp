/*
 * Runs a repeating countdown that requests an item at each completion, and converts time away into
 * a batch of requests. Both paths stop at a full board. The waiting flag links them: a completion
 * on a full board sets it, a merge clears it and reactivates the timer, and while it is set a
 * return from idle grants nothing.
 */
#include "game/merge/TimedSpawnItemHandler.h"

#include <cmath>
#include <limits>

#include "game/merge/MergeSlotManager.h"

namespace Merge {

std::int64_t TimedSpawnItemHandler::PeriodsIn(std::int64_t secondsAway, float periodInSeconds) {
    // Written as a negated comparison so that a NaN period is also rejected.
    if (!(periodInSeconds > 0.0f)) return 0;
    const double periods = static_cast<double>(secondsAway) / static_cast<double>(periodInSeconds);
    // A tiny period over a long absence leaves the 64-bit range; the count saturates instead.
    if (periods >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    if (periods <= 0.0) return 0;
    double whole = std::floor(periods);
    const double part = periods - whole;
    // Periods of 60 seconds show the tie rule: 150 seconds is 2.5, and 2 is even, so it stays 2;
    // 210 seconds is 3.5, and 3 is odd, so it becomes 4.
    if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::int64_t>(whole);
}

bool TimedSpawnItemHandler::BoardIsFull() {
    return !MergeSlotManager::EmptySlotExists();
}

void TimedSpawnItemHandler::OnStart() {
    auto* timer = spawnTimer.Get();
    if (!timer) return;
    timer->ActivateTimer(true);
    // The token is kept so that OnDestroy can remove this callback from a timer that may outlive
    // the handler.
    spawnTimerToken = timer->TimerCompleteAction.Add(this, &TimedSpawnItemHandler::OnSpawnTimerComplete);
}

void TimedSpawnItemHandler::OnUpdate() {
    if (auto* timer = spawnTimer.Get()) timerFractionUpdateEvent.Invoke(timer->CompleteFraction());
}

void TimedSpawnItemHandler::OnDestroy() {
    if (auto* timer = spawnTimer.Get()) timer->TimerCompleteAction.Remove(spawnTimerToken);
    spawnTimerToken = 0;
}

void TimedSpawnItemHandler::OnSpawnTimerComplete() {
    if (BoardIsFull()) {
        // Stopped until a merge makes room, so the item is not granted the moment a slot frees.
        waitingForSlotToFreeUp = true;
        boardFullEvent.Invoke();
        return;
    }
    requestSpawnEvent.Invoke();
    // Only the path that requested an item restarts the countdown; the full-board path returned
    // above without doing so.
    if (auto* timer = spawnTimer.Get()) timer->RestartKeepingOvershoot();
}

// Runs on every merge, whether or not the handler was waiting.
void TimedSpawnItemHandler::OnMergeComplete(ItemInfo) {
    waitingForSlotToFreeUp = false;
    if (auto* timer = spawnTimer.Get()) timer->ActivateTimer(true);
}

void TimedSpawnItemHandler::OnRecoverFromIdle(const Zelk::IdleTime::IdleTimeEventInfo& info) {
    if (!spawnOnIdleReturn || waitingForSlotToFreeUp) return;
    auto* timer = spawnTimer.Get();
    if (!timer) return;
    const std::int64_t secondsAway = info.GetIdleTimeInfo().TimeAwayInSeconds();
    if (secondsAway == 0) return;
    // A clock set back gives a negative time away, which grants nothing.
    const std::int64_t count = PeriodsIn(secondsAway, timer->GetTimerDuration());
    int granted = 0;
    // Room is checked again before each request, because a request may fill a slot. With 10
    // periods due and 3 empty slots, 3 are granted if each request fills one.
    for (std::int64_t i = 0; i < count && !BoardIsFull(); ++i, ++granted) requestSpawnFromIdleEvent.Invoke();
    if (granted > 0) grantedFromIdleEvent.Invoke(granted);
}

}  // namespace Merge
