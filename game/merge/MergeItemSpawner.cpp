#include "game/merge/MergeItemSpawner.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceItems.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace Merge {
namespace {

// Whether the type's data has a row for the level; logs why not.
bool HasDataFor(const MergeItemInfo& info) {
    std::shared_ptr<::Data::DataAssetResourceItems> data;
    try {
        data = Zelk::Data::DataAccessor::GetData<::Data::DataAssetResourceItems>(
            std::string(ToString(info.Type())));
    } catch (const std::exception& error) {
        engine::Log::Error("Cannot spawn a merge item of type {}: {}", ToString(info.Type()), error.what());
        return false;
    }
    // A negative level has no row either; it is refused the same way. The designer is told which file
    // lacks the row and what it has.
    const int maxLevel = data->MaxLevel();
    if (info.Level() < 0 || info.Level() > maxLevel) {
        const std::string has = maxLevel < 0 ? "no rows" : fmt::format("levels 0 to {}", maxLevel);
        engine::Log::Error("No item found in data with level: {} ({}: data: {} of {})", info.Level(),
                           Zelk::Data::DataFileName(*data), has, ToString(info.Type()));
        return false;
    }
    return true;
}

}  // namespace

void MergeItemSpawner::SpawnNewMergeItem(const std::shared_ptr<MergeItemInfo>& info, bool newlyCreated) {
    if (!info || info->Type() == ResourceItemType::Undefined) return;
    if (!HasDataFor(*info)) return;

    MergeSlot* slot = MergeSlotManager::GetMergeSlot(info->SlotId());
    // A merge result goes into the slot held Merging for it; anything else needs a really free one.
    if (!slot || (slot->SlotState() != SlotState::Merging && !MergeSlotManager::IsReallyFree(*slot)))
        if (!MergeSlotManager::TryGetFirstUnoccupiedSlot(slot)) return;

    auto* parent = mergeItemParent ? &mergeItemParent->GetTransform() : &GetTransform();
    MergeItem* item = engine::Instantiate<MergeItem>(mergeItemOriginal, parent);
    if (!item) return;
    info->SetSlotId(slot->SlotId());
    item->SetMergeItemInfo(info);
    item->GetTransform().SetPosition(slot->ItemHolderTransform().Position());

    engine::Ref<MergeItem> itemRef(item);
    engine::Ref<MergeSlot> slotRef(slot);
    mergeItemSpawnedAction.Invoke(MergeItemSpawnInfo(itemRef, slotRef, newlyCreated));
    if (!itemRef || !slotRef) return;
    if (newlyCreated) item->firstTimeSpawnVisualsEvent.Invoke();
    // Only now: the spawned broadcast saw the slot not yet Active.
    slot->SetOccupiedItem(item);
}

void MergeItemSpawner::SpawnNewMergeItemInFirstAvailableSlot(bool newlyCreated) {
    MergeSlot* slot = nullptr;
    if (!MergeSlotManager::TryGetFirstUnoccupiedSlot(slot)) {
        boardFullEvent.Invoke();
        return;
    }
    SpawnNewMergeItem(std::make_shared<MergeItemInfo>(0, ResourceItemType::Wood, slot->SlotId()),
                      newlyCreated);
    newItemSpawnedEvent.Invoke();
}

void MergeItemSpawner::SpawnNewMergeItemInFirstAvailableSlot(const std::shared_ptr<MergeItemInfo>& toSpawn) {
    MergeSlot* slot = nullptr;
    if (!toSpawn) return;
    if (!MergeSlotManager::TryGetFirstUnoccupiedSlot(slot)) {
        boardFullEvent.Invoke();
        return;
    }
    SpawnNewMergeItem(std::make_shared<MergeItemInfo>(toSpawn->Level(), toSpawn->Type(), slot->SlotId()),
                      true);
    newItemSpawnedEvent.Invoke();
}

void MergeItemSpawner::OnMergeComplete(ItemInfo newMergeItemInfo) {
    SpawnNewMergeItem(newMergeItemInfo, true);
}

void MergeItemSpawner::OnRequestRestoreMergeItem(ItemInfo info) {
    SpawnNewMergeItem(info, false);
}

}  // namespace Merge
