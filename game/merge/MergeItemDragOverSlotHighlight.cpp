/*
 * On each drag event, finds the slot under the pointer and keeps at most one slot marked as the
 * last one visited. The previous slot is cleared before a new one is considered, and leaving the
 * slots or dropping the item clears the last.
 */
#include "game/merge/MergeItemDragOverSlotHighlight.h"

#include "engine/render/Camera.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/TouchToSlotResolver.h"

namespace Merge {

void MergeItemDragOverSlotHighlight::OnDragItem(MergeSlot* fromSlot, MergeItem*, PointerEvent data) {
    MergeSlot* slot = nullptr;
    if (auto* view = viewCamera.Get()) TouchToSlotResolver::TryGetSlotFromTouch(*view, data.position, slot);
    if (!slot) {
        ClearHighlight();
        return;
    }
    // The merge test runs once on entering a slot, not on each move within it.
    if (lastHighlightedSlot == slot) return;
    ClearHighlight();
    if (slot == fromSlot) return;
    MergeItem* dragged = fromSlot ? fromSlot->OccupiedMergeItem() : nullptr;
    MergeItem* occupant = slot->ActiveMergeItem();
    // Items a merge has taken will not merge again, so no highlight may promise it.
    if (dragged && occupant && !dragged->IsInPendingMerge() && !occupant->IsInPendingMerge() &&
        MergeResultCalculator::CanMerge(*dragged->MergeItemInfo(), *occupant->MergeItemInfo()))
        slot->SetToHighlightCanMerge();
    // Recorded even when no highlight was set, so the early return above works for slots that
    // cannot merge too.
    lastHighlightedSlot = slot;
}

void MergeItemDragOverSlotHighlight::OnDropDraggedItem(MergeSlot*, MergeItem*, PointerEvent) {
    ClearHighlight();
}

void MergeItemDragOverSlotHighlight::ClearHighlight() {
    if (auto* slot = lastHighlightedSlot.Get()) slot->SetToNoHighlight();
    lastHighlightedSlot = nullptr;
}

}  // namespace Merge
