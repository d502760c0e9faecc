#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Beside the merge highlight: lights the slot under a dragged item where a drop would swap with the
// occupant or move into the empty slot (the slot's cannot-merge look), so every place a drop goes
// shows before the finger lifts. Slots a merge would take are left to the merge highlight.
class MoveTargetHighlight : public MergeboardBehaviour {
public:
    void OnDragItem(MergeSlot* fromSlot, MergeItem* dragItem, PointerEvent data) override;
    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;

    MergeSlot* LitSlot() const { return lit.Get(); }

    engine::Ref<engine::Camera> viewCamera;  // the view the pointer is seen through

private:
    void Clear();
    engine::Ref<MergeSlot> lit;
};

}  // namespace Merge
