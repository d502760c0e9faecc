/*
 * Carries out a detected merge: it checks the pair, works out the result, reserves the slots, then
 * removes both items and announces the result. The first item may glide to the second's slot in
 * between; with or without the glide, the merge ends in CompleteMerge.
 */
#include "game/merge/MergeHandler.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace Merge {

void MergeHandler::OnMergeDetected(const MergeDetectedInfo& info) {
    engine::Ref<MergeItem> item1 = info.MergeItem1();
    engine::Ref<MergeItem> item2 = info.MergeItem2();
    // Both must still be on the board: a pair that changed since detection is no merge.
    if (!item1 || !item2 || item1 == item2) return;
    if (item1->GetGameObject().IsPendingDestroy() || item2->GetGameObject().IsPendingDestroy()) return;
    if (!item1->MergeItemInfo() || !item2->MergeItemInfo()) return;
    std::shared_ptr<MergeItemInfo> newInfo;
    // Worked out before any state changes, so a pair that cannot merge leaves its items and slots
    // as they were.
    if (!MergeResultCalculator::TryMerge(*item1->MergeItemInfo(), *item2->MergeItemInfo(), newInfo)) return;

    item1->SetInPendingMerge();
    item2->SetInPendingMerge();
    MergeSlot* slot1 = MergeSlotManager::GetMergeSlot(item1->SlotId());
    MergeSlot* slot2 = MergeSlotManager::GetMergeSlot(item2->SlotId());
    // The first slot opens at once, even while its item is still gliding; only the second is held.
    if (slot1) slot1->SetToUnoccupied();
    if (slot2) slot2->SetToMerging();
    // The callback may run long after this call, so it keeps a reference it can check instead of a
    // raw pointer.
    engine::Ref<MergeSlot> slot2Ref(slot2);

    auto* movement = item1->MergeItemMovement();
    if (!info.MoveItem1ToItem2BeforeMerge() || !movement || !slot2) {
        CompleteMerge(item1, item2, slot2Ref, newInfo);
        return;
    }
    // The callback needs its own token, which exists only once Add returns; the shared holder is
    // captured first and filled afterwards.
    auto token = std::make_shared<engine::CallbackToken>(0);
    engine::Ref<MergeItemMovement> movementRef(movement);
    *token = movement->completedAutoMovementAction.Add(
        this, [this, item1, item2, slot2Ref, newInfo, token, movementRef] {
            // Unsubscribed first, so a later movement of the same item cannot complete this merge
            // again.
            if (auto* glided = movementRef.Get()) glided->completedAutoMovementAction.Remove(*token);
            CompleteMerge(item1, item2, slot2Ref, newInfo);
        });
    // Started after subscribing, so the end of the glide cannot be missed.
    movement->AutoMoveToTarget(slot2->ItemHolderTransform(), false, 1.0f);
}

void MergeHandler::CompleteMerge(const engine::Ref<MergeItem>& item1, const engine::Ref<MergeItem>& item2,
                                 const engine::Ref<MergeSlot>& slot2, const ItemInfo& newInfo) {
    if (auto* first = item1.Get()) first->DestroyItem();
    if (auto* second = item2.Get()) second->DestroyItem();
    mergeCompleteAction.Invoke(newInfo);
    // Should the result not have arrived (a refused spawn), the held slot is freed rather than left
    // waiting for ever on an item that is gone.
    if (auto* held = slot2.Get();
        held && held->SlotState() == SlotState::Merging && !held->OccupiedMergeItem())
        held->SetToUnoccupied();
}

}  // namespace Merge
