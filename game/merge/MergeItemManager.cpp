/*
 * Keeps the saved list equal to the live items plus the restored records that could not be put on
 * the board. At start each saved or default record is offered for restoring; those that do not
 * come back as live items are set aside in one of two lists. Later spawns and destructions rebuild
 * the saved list from all three sources. Taps, drags and drops on an item are passed on as
 * board-wide actions. The live list is static, so it is shared by all instances.
 */
#include "game/merge/MergeItemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/merge/MergeItem.h"
#include "game/save/JsonObjectSerializerWrapper.h"
#include "game/save/SaveManager.h"
#include "game/save/Serializer.h"

namespace Merge {

// Steps in only when no value was read although text is stored. Of four records where the second
// is null and the third fails to read, the first and fourth are kept in their order.
void MergeItemManager::SaveValueMergeItemInfos::OnInitializeComplete() {
    if (Value()) return;
    const std::string text = GetSerializedValue();
    if (text.empty()) return;
    // The list is split on its raw text and each record read on its own through the bounded reader, so
    // one damaged record leaves the others, and text nested too deeply to read makes nothing recurse.
    const auto records = Zelk::Save::JsonObjectSerializerWrapper::TopLevelArrayElements(text);
    if (!records) return;  // no list at all: an empty board
    auto salvaged = std::make_shared<std::vector<std::shared_ptr<MergeItemInfo>>>();
    for (std::size_t i = 0; i < records->size(); ++i) {
        const std::string_view record = (*records)[i];
        if (record == "null") continue;
        try {
            // The serializer is asked for the list type, so a single record is wrapped as a list
            // of one.
            std::string one = "[";
            one += record;
            one += ']';
            auto read = Zelk::Serialization::Serializer::Deserialize<MergeItemInfoList>(one);
            if (read && !read->empty() && read->front()) salvaged->push_back(read->front());
        } catch (const std::exception& error) {
            engine::Log::Warning("Skipping saved merge item {} under '{}': {}", i, SaveKey(), error.what());
        }
    }
    // Set even when nothing was salvaged: the value is then an empty list, not null.
    SetValue(salvaged);
}

// Forgets the live items only; the saved list is left as it was.
void MergeItemManager::Reset() {
    activeMergeItems.clear();
}

void MergeItemManager::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<MergeItemManager>("MergeItemManager")
        .PerObject("saveValueMergeItemInfos", &MergeItemManager::saveValueMergeItemInfos,
                   {MergeItemInfosSaveKey, false});
}

void MergeItemManager::OnInitialize() {
    // Copies, so the spawner's slot choices never rewrite the designer's list.
    auto defaults = std::make_shared<std::vector<std::shared_ptr<MergeItemInfo>>>();
    for (const auto& item : defaultItems)
        if (item) defaults->push_back(std::make_shared<MergeItemInfo>(*item));

    MergeItemInfoList saved = defaults;
    if (saveValueMergeItemInfos) {
        if (!saveValueMergeItemInfos->IsPopulated()) saveValueMergeItemInfos->SetValue(defaults);
        // A stored board without a list is an empty board.
        saved = saveValueMergeItemInfos->Value();
    }
    // Each restore refreshes the saved list, so walk the list as it was loaded.
    const auto records = saved ? *saved : std::vector<std::shared_ptr<MergeItemInfo>>{};
    keptRecords.clear();
    unplacedRecords.clear();
    for (const auto& record : records) {
        if (!record || record->Type() == ResourceItemType::Undefined) continue;  // no item at all
        const MergeItemInfo stored = *record;  // the spawner rewrites the slot id of what it places
        // The check below runs straight after this call, so the spawn must be reported to
        // OnMergeItemSpawned before it returns. A later spawn would be filed as refused as well,
        // and its record would be saved twice.
        requestRestoreMergeItemAction.Invoke(record);
        const bool placed =
            std::ranges::any_of(activeMergeItems, [&record](const engine::Ref<MergeItem>& each) {
                return each && each->MergeItemInfo() == record;
            });
        // The copy taken before the request is kept, so the record is saved with its stored slot
        // id even if the attempt changed it.
        if (!placed) KeepRefusedRecord(std::make_shared<MergeItemInfo>(stored));
    }
    // Each spawn during the loop saved a list that lacked the records not yet reached, and setting
    // a record aside saves nothing. This last refresh makes the list whole again.
    RefreshSaveValue();
}

// Tells the two kinds of refusal apart by trying the data lookup: if it throws, the record cannot
// be shown and goes to keptRecords; if it succeeds, the record is taken to lack a free slot and
// goes to unplacedRecords.
void MergeItemManager::KeepRefusedRecord(const std::shared_ptr<MergeItemInfo>& record) {
    try {
        (void)record->Data();
    } catch (const std::exception& error) {
        engine::Log::Warning("Keeping saved merge item {} level {} in slot {} under '{}' unshown: {}",
                             ToString(record->Type()), record->Level(), record->SlotId(),
                             MergeItemInfosSaveKey, error.what());
        keptRecords.push_back(record);
        return;
    }
    engine::Log::Warning(
        "Saved merge item {} level {} in slot {} under '{}' found no free slot; it waits for one",
        ToString(record->Type()), record->Level(), record->SlotId(), MergeItemInfosSaveKey);
    unplacedRecords.push_back(record);
}

std::vector<std::shared_ptr<MergeItemInfo>> MergeItemManager::TakeUnplacedRecords() {
    if (unplacedRecords.empty()) return {};
    auto taken = std::move(unplacedRecords);
    // A moved-from vector has no guaranteed content, and the refresh below reads this one, so it
    // is emptied explicitly.
    unplacedRecords.clear();
    // The taken records leave the saved list here; from now on the caller must keep them.
    RefreshSaveValue();
    return taken;
}

void MergeItemManager::OnMergeItemSpawned(const MergeItemSpawnInfo& spawnInfo) {
    MergeItem* item = spawnInfo.NewItem().Get();
    if (!item) return;
    item->TappedAction.Add(this, &MergeItemManager::OnItemTapped);
    item->DraggedAction.Add(this, &MergeItemManager::OnItemDragged);
    item->EndDragAction.Add(this, &MergeItemManager::OnItemEndDrag);
    item->ItemDestroyedAction.Add(this, &MergeItemManager::OnItemDestroyed);
    // Appending keeps spawn order, which is also the order of the live records in the saved list.
    activeMergeItems.emplace_back(item);
    RefreshSaveValue();
}

void MergeItemManager::OnDestroy() {
    // No refresh follows, so the saved list keeps the board as it last stood instead of becoming
    // empty.
    activeMergeItems.clear();
}

void MergeItemManager::OnItemTapped(MergeItem* item) {
    tapMergeItemAction.Invoke(item);
}

void MergeItemManager::OnItemDragged(MergeItem* item, const engine::PointerEventData& data) {
    // The slot is read at the moment of the event and may be null, so listeners must allow for an
    // item without one.
    dragMergeItemAction.Invoke(item->Slot(), item, data);
}

void MergeItemManager::OnItemEndDrag(MergeItem* item, const engine::PointerEventData& data) {
    dropDraggedMergeItemAction.Invoke(item->Slot(), item, data);
}

// MergeItem raises this from DestroyItem only. Items torn down with their scene do not come
// through here, so closing a scene does not strip the saved list.
void MergeItemManager::OnItemDestroyed(MergeItem* item) {
    std::erase_if(activeMergeItems, [item](const engine::Ref<MergeItem>& each) { return each == item; });
    RefreshSaveValue();
}

void MergeItemManager::RefreshSaveValue() {
    if (!saveValueMergeItemInfos) return;
    // A new list is built each time, but it holds the items' own records, not copies. With 5 live
    // items, 1 kept record and 2 unplaced ones it has 8 entries, in that order.
    auto infos = std::make_shared<std::vector<std::shared_ptr<MergeItemInfo>>>();
    for (const auto& each : activeMergeItems) {
        auto* item = each.Get();
        if (item && item->MergeItemInfo()) infos->push_back(item->MergeItemInfo());
    }
    infos->insert(infos->end(), keptRecords.begin(), keptRecords.end());
    infos->insert(infos->end(), unplacedRecords.begin(), unplacedRecords.end());
    saveValueMergeItemInfos->SetValue(infos);
}

}  // namespace Merge
