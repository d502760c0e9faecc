/*
 * Drops, merges, spawns and destructions each do nothing but flag the save as changed. The
 * payloads are ignored, so a drop flags it whatever its outcome.
 */
#include "game/merge/MergeboardAutoSave.h"

#include "game/save/AutoSave.h"

namespace Merge {

void MergeboardAutoSave::OnDropDraggedItem(MergeSlot*, MergeItem*, PointerEvent) {
    Zelk::Save::AutoSave::MarkChanged();
}

void MergeboardAutoSave::OnMergeComplete(ItemInfo) {
    Zelk::Save::AutoSave::MarkChanged();
}

void MergeboardAutoSave::OnMergeItemSpawned(const MergeItemSpawnInfo&) {
    Zelk::Save::AutoSave::MarkChanged();
}

void MergeboardAutoSave::OnMergeItemDestroyed(ItemInfo) {
    Zelk::Save::AutoSave::MarkChanged();
}

}  // namespace Merge
