#include "game/merge/AutoMerger.h"

#include "engine/core/GameObject.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace Merge {
namespace {

using Zelk::General::SetTimer;
using Zelk::IdleTime::OfflineTimerManager;

// The slot's item when it may take part in a merge now: a held slot is mid-merge, and an item being
// dragged or on its way out is the player's or nobody's.
MergeItem* MergeableItemIn(MergeSlot* slot) {
    MergeItem* item = slot ? slot->ActiveMergeItem() : nullptr;
    if (!item || item->IsDragging() || !item->MergeItemInfo()) return nullptr;
    return item;
}

}  // namespace

void AutoMerger::Reset() {
    isAutoMerging = false;
}

void AutoMerger::OnInitialize() {
    SetTimer* tick = SetTimer::CreateTimerInScene("AutoMergeFrequencyTimer", false, true);
    tick->SetTimerDuration(autoMergeFrequency);
    tickToken = tick->TimerCompleteAction.Add(this, &AutoMerger::OnTick);
    frequencyTimer = tick;

    if (!GetGameObject().ActiveInHierarchy()) return;
    // A boost from an earlier run, or from this board's previous scene, goes on where it is.
    SetTimer* saved = nullptr;
    if (!OfflineTimerManager::TryGetTimer(AutoMergeOfflineTimerKey, saved)) return;
    lifespanTimer = saved;
    SubscribeToLifespanTimer();
    if (saved->TimerIsActive()) EnableAutoMerge(saved->SecondsRemaining());
}

void AutoMerger::OnDestroy() {
    // The lifespan timer outlives the scene; it must not go on calling into this one.
    if (auto* lifespan = lifespanTimer.Get()) {
        lifespan->TimerCompleteAction.Remove(lifespanCompleteToken);
        lifespan->SecondsRemainingUpdatedAction.Remove(lifespanSecondsToken);
    }
    lifespanCompleteToken = lifespanSecondsToken = 0;
    if (auto* tick = frequencyTimer.Get()) {
        tick->TimerCompleteAction.Remove(tickToken);
        engine::Destroy(&tick->GetGameObject());
    }
    tickToken = 0;
}

void AutoMerger::EnableAutoMerge(int durationInSeconds) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const int duration = durationInSeconds > 0 ? durationInSeconds : defaultDurationInSeconds;
    if (!lifespanTimer) {
        lifespanTimer =
            OfflineTimerManager::CreateAndStartTimer(AutoMergeOfflineTimerKey, static_cast<float>(duration));
        SubscribeToLifespanTimer();
    }
    SetTimer& lifespan = *lifespanTimer;
    lifespan.SetTimerDuration(static_cast<float>(duration));
    // Neither restarts a running timer, so a refresh keeps what the boost has left.
    lifespan.ActivateTimer(true);
    // What is left, not the duration asked for: a refresh does not lengthen a running boost.
    lifespanTimerUpdatedEvent.Invoke(lifespan.SecondsRemaining());
    if (auto* tick = frequencyTimer.Get()) tick->ActivateTimer(true);
    isAutoMerging = true;
    activatedEvent.Invoke();
}

void AutoMerger::SubscribeToLifespanTimer() {
    SetTimer& lifespan = *lifespanTimer;
    lifespanCompleteToken = lifespan.TimerCompleteAction.Add(this, &AutoMerger::OnLifespanComplete);
    lifespanSecondsToken =
        lifespan.SecondsRemainingUpdatedAction.Add(this, &AutoMerger::OnLifespanSecondsUpdated);
}

void AutoMerger::OnLifespanComplete() {
    if (auto* tick = frequencyTimer.Get()) tick->ActivateTimer(false);
    isAutoMerging = false;
    deactivatedEvent.Invoke();
}

void AutoMerger::OnLifespanSecondsUpdated(int seconds) {
    lifespanTimerUpdatedEvent.Invoke(seconds);
}

void AutoMerger::OnTick() {
    // From the end of the tick, not from this frame: a long frame does not cost the boost a merge.
    if (auto* tick = frequencyTimer.Get()) tick->RestartKeepingOvershoot();
    // One merge a tick: the first pair in slot order. The first item glides into the second's slot,
    // which is held Merging meanwhile, so the pair is not found again.
    const auto& slots = MergeSlotManager::MergeSlots();
    for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
        MergeItem* first = MergeableItemIn(slots[i].Get());
        if (!first) continue;
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            MergeItem* second = MergeableItemIn(slots[j].Get());
            if (!second ||
                !MergeResultCalculator::CanMerge(*first->MergeItemInfo(), *second->MergeItemInfo()))
                continue;
            mergeDetectedAction.Invoke(MergeDetectedInfo(first, second, true));
            return;
        }
    }
}

}  // namespace Merge
