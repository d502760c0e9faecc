#pragma once

#include "engine/core/Ref.h"

namespace Merge {

class MergeItem;
class MergeSlot;

// What the merge-item-spawned action carries: the new item, the slot it was placed in, and whether it
// comes into existence now (a merge result or a new spawn) rather than back from the save.
class MergeItemSpawnInfo {
public:
    MergeItemSpawnInfo(engine::Ref<MergeItem> newItem, engine::Ref<MergeSlot> slot, bool newlyCreated)
        : newItem(newItem), slot(slot), newlyCreated(newlyCreated) {}

    const engine::Ref<MergeItem>& NewItem() const { return newItem; }
    const engine::Ref<MergeSlot>& Slot() const { return slot; }
    bool NewlyCreated() const { return newlyCreated; }

private:
    engine::Ref<MergeItem> newItem;
    engine::Ref<MergeSlot> slot;
    bool newlyCreated;
};

}  // namespace Merge
