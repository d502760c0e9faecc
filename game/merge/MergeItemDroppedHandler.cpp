/*
 * Decides where a dropped item ends up, from the slot under the pointer and what that slot holds.
 * A possible merge is only announced, for another handler to carry out; a swap or a move changes
 * the slots at once while the items glide after. Whatever fits none of these sends the item home.
 */
#include "game/merge/MergeItemDroppedHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/TouchToSlotResolver.h"

namespace Merge {

void MergeItemDroppedHandler::OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem,
                                                PointerEvent data) {
    // A dying item must not take a slot; one a merge has taken is on its way already.
    if (!droppedItem || droppedItem->GetGameObject().IsPendingDestroy() || droppedItem->IsInPendingMerge())
        return;
    if (!fromSlot) return;  // an item with no slot has no home to return to or swap into

    MergeSlot* slot = nullptr;
    if (auto* view = viewCamera.Get()) TouchToSlotResolver::TryGetSlotFromTouch(*view, data.position, slot);
    if (slot && slot != fromSlot) {
        MergeItem* occupant = slot->ActiveMergeItem();
        // An occupant already taken by a merge fails both this test and the empty-slot test below,
        // so the dropped item glides home.
        if (occupant && !occupant->IsInPendingMerge()) {
            if (MergeResultCalculator::CanMerge(*droppedItem->MergeItemInfo(), *occupant->MergeItemInfo())) {
                // The dropped item goes first, the occupant second, because the merge holds the
                // second item's slot for the result.
                mergeDetectedAction.Invoke(MergeDetectedInfo(droppedItem, occupant, false));
                return;
            }
            // Each slot is handed its new occupant, so neither needs emptying: A from slot 3
            // dropped on B in slot 7 leaves A in 7 and B in 3.
            MoveItemToSlot(*droppedItem, *slot, MoveSpeedMultiplier);
            MoveItemToSlot(*occupant, *fromSlot, MoveSpeedMultiplier);
            swappedEvent.Invoke();
            return;
        }
        if (!occupant) {
            // Nothing replaces the item here, so its old slot must be emptied or it would go on
            // holding it.
            fromSlot->SetToUnoccupied();
            MoveItemToSlot(*droppedItem, *slot, MoveSpeedMultiplier);
            droppedEvent.Invoke();
            return;
        }
    }
    if (auto* movement = droppedItem->MergeItemMovement())
        movement->AutoMoveToTarget(fromSlot->ItemHolderTransform(), false, ReturnHomeSpeedMultiplier);
    droppedEvent.Invoke();
}

// SetSlot also writes the new slot id into the item's shared record, so the saved list follows
// without being rebuilt. An item with no movement component still changes slot, only without the
// glide.
void MergeItemDroppedHandler::MoveItemToSlot(MergeItem& item, MergeSlot& slot, float speedMultiplier) {
    if (auto* movement = item.MergeItemMovement())
        movement->AutoMoveToTarget(slot.ItemHolderTransform(), false, speedMultiplier);
    slot.SetOccupiedItem(&item);
    item.SetSlot(&slot);
}

}  // namespace Merge
