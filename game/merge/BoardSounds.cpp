#include "game/merge/BoardSounds.h"

#include "game/merge/MergeItem.h"

namespace Merge {

void BoardSounds::OnTapItem(MergeItem* item) {
    if (item) tappedEvent.Invoke();
}

void BoardSounds::OnDragItem(MergeSlot* /*fromSlot*/, MergeItem* dragItem, PointerEvent /*data*/) {
    // The drag is told on every move; only its first is a pick-up.
    if (!dragItem || dragging.Get() == dragItem) return;
    dragging = dragItem;
    pickedUpEvent.Invoke();
}

void BoardSounds::OnDropDraggedItem(MergeSlot* /*fromSlot*/, MergeItem* /*droppedItem*/,
                                    PointerEvent /*data*/) {
    dragging = nullptr;
}

void BoardSounds::OnMergeComplete(ItemInfo /*newMergeItemInfo*/) {
    mergedEvent.Invoke();
}

}  // namespace Merge
