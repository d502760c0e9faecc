#pragma once

#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Tells the autosave of every change to what the board holds: a merge, a move or swap, a spawn.
class MergeboardAutoSave : public MergeboardBehaviour {
public:
    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;
    void OnMergeComplete(ItemInfo newMergeItemInfo) override;
    void OnMergeItemSpawned(const MergeItemSpawnInfo& spawnInfo) override;
    void OnMergeItemDestroyed(ItemInfo info) override;
};

}  // namespace Merge
