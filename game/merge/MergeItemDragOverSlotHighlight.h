#pragma once

#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace engine {
class Camera;
}

namespace Merge {

// Lights up the slot under the finger while the dragged item could merge with its occupant.
class MergeItemDragOverSlotHighlight : public MergeboardBehaviour {
public:
    void OnDragItem(MergeSlot* fromSlot, MergeItem* dragItem, PointerEvent data) override;
    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;

    MergeSlot* LastHighlightedSlot() const { return lastHighlightedSlot.Get(); }

    // Tuning field.
    engine::Ref<engine::Camera> viewCamera;  // the view the pointer is seen through

private:
    void ClearHighlight();

    // The slot whose highlight must be cleared next.
    engine::Ref<MergeSlot> lastHighlightedSlot;
};

}  // namespace Merge
