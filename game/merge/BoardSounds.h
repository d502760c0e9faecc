#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// The board's moments a player hears, as hooks for the sound wiring: an item tapped, picked up (once
// a drag, as it starts) and merged. Drops, swaps and spawns are told by the features that do them.
class BoardSounds : public MergeboardBehaviour {
public:
    engine::Hook<> tappedEvent;
    engine::Hook<> pickedUpEvent;
    engine::Hook<> mergedEvent;

    void OnTapItem(MergeItem* item) override;
    void OnDragItem(MergeSlot* fromSlot, MergeItem* dragItem, PointerEvent data) override;
    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;
    void OnMergeComplete(ItemInfo newMergeItemInfo) override;

private:
    engine::Ref<MergeItem> dragging;
};

}  // namespace Merge
