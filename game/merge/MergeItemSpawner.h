#pragma once

#include "engine/reflect/Hook.h"

#include <memory>

#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace engine {
class Template;
}

namespace Merge {

// The one place items are created: merge results, restored records and new spawns.
class MergeItemSpawner : public MergeboardBehaviour {
public:
    // Creates the item in the record's slot, or in the first Empty slot when that one is missing or
    // taken; a record with no place, of type Undefined or with a level its type lacks, makes nothing.
    void SpawnNewMergeItem(const std::shared_ptr<MergeItemInfo>& info, bool newlyCreated);
    // A first-level Wood item in the first Empty slot; nothing when the board is full.
    void SpawnNewMergeItemInFirstAvailableSlot(bool newlyCreated);
    // toSpawn's level and type as a new item in the first Empty slot; on a full board it is not kept.
    void SpawnNewMergeItemInFirstAvailableSlot(const std::shared_ptr<MergeItemInfo>& toSpawn);

    void OnMergeComplete(ItemInfo newMergeItemInfo) override;
    void OnRequestRestoreMergeItem(ItemInfo info) override;

    // Tuning fields.
    std::shared_ptr<engine::Template> mergeItemOriginal;
    engine::Ref<engine::GameObject> mergeItemParent;
    // A spawn or a collected item found no free slot.
    engine::Hook<> boardFullEvent;
    // A new item (a timed spawn, a delivery) was placed in a free slot; merge results and restored
    // items do not count.
    engine::Hook<> newItemSpawnedEvent;
};

}  // namespace Merge
