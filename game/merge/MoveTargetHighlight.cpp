/*
 * Keeps at most one slot lit during a drag. Each drag event finds the slot under the pointer, puts
 * out the previous one if the pointer has left it, and lights the new one only if it passes the
 * checks; a drop puts out whatever is lit.
 */
#include "game/merge/MoveTargetHighlight.h"

#include "game/merge/MergeItem.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/TouchToSlotResolver.h"

namespace Merge {

void MoveTargetHighlight::OnDragItem(MergeSlot* fromSlot, MergeItem*, PointerEvent data) {
    MergeSlot* slot = nullptr;
    if (auto* view = viewCamera.Get()) TouchToSlotResolver::TryGetSlotFromTouch(*view, data.position, slot);
    // A slot already lit is not checked again while the pointer stays on it. With no slot under
    // the pointer, this falls through so that the old highlight is cleared.
    if (slot == lit.Get() && slot) return;
    Clear();
    if (!slot || slot == fromSlot) return;
    // The dragged item is read from its source slot, not from the event's item argument.
    MergeItem* dragged = fromSlot ? fromSlot->OccupiedMergeItem() : nullptr;
    if (!dragged || dragged->IsInPendingMerge() || !dragged->MergeItemInfo()) return;
    MergeItem* occupant = slot->ActiveMergeItem();
    if (occupant) {
        if (occupant->IsInPendingMerge() || !occupant->MergeItemInfo()) return;
        if (MergeResultCalculator::CanMerge(*dragged->MergeItemInfo(), *occupant->MergeItemInfo())) return;
    } else if (slot->SlotState() != SlotState::Empty) {
        return;  // held by a merge under way
    }
    slot->SetToHighlightCannotMerge();
    lit = slot;
}

void MoveTargetHighlight::OnDropDraggedItem(MergeSlot*, MergeItem*, PointerEvent) {
    Clear();
}

void MoveTargetHighlight::Clear() {
    if (auto* slot = lit.Get()) slot->SetToNoHighlight();
    lit = nullptr;
}

}  // namespace Merge
