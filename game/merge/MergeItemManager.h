#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeboardBehaviour.h"
#include "game/save/SaveValue.h"

namespace Merge {

class MergeItem;

// Owns the live items and their saved list: restores the board at start and keeps the list in step
// with every spawn and destruction. The list is written at the save manager's save points.
class MergeItemManager : public MergeboardBehaviour {
public:
    using MergeItemInfoList = std::shared_ptr<std::vector<std::shared_ptr<MergeItemInfo>>>;
    // The saved board. A stored list the save layer cannot read whole (an absent record, one record it
    // refuses) is read again record by record, so one damaged record never costs the rest of the board.
    class SaveValueMergeItemInfos final : public Zelk::Save::SaveValue<MergeItemInfoList> {
    protected:
        void OnInitializeComplete() override;
    };

    static constexpr const char* MergeItemInfosSaveKey = "MergeItemInfosSaveKey";

    // The items on the board, in spawn order.
    static const std::vector<engine::Ref<MergeItem>>& ActiveMergeItems() { return activeMergeItems; }
    static void Reset();
    // Declares saveValueMergeItemInfos to the save manager; once, from the module's registration.
    static void DeclareManagedSaveValues();

    void OnMergeItemSpawned(const MergeItemSpawnInfo& spawnInfo) override;

    // Restored records that found no free slot (a board saved with more records than slots, or one
    // slot twice). They stay in the saved list until the board's panel takes them for its waiting
    // list, so a scene without one loses none of them either.
    std::vector<std::shared_ptr<MergeItemInfo>> TakeUnplacedRecords();
    // Restored records the game cannot show (its type has no data, its level no row, the data store is
    // broken): kept in the saved list as they were stored, so a build with the data brings them back.
    const std::vector<std::shared_ptr<MergeItemInfo>>& KeptRecords() const { return keptRecords; }

    // Filled by the save manager when the scene loads; without one the board still starts from
    // defaultItems but keeps nothing.
    std::shared_ptr<SaveValueMergeItemInfos> saveValueMergeItemInfos;
    // Tuning field: the board of a new game.
    std::vector<std::shared_ptr<MergeItemInfo>> defaultItems;

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    void OnItemTapped(MergeItem* item);
    void OnItemDragged(MergeItem* item, const engine::PointerEventData& data);
    void OnItemEndDrag(MergeItem* item, const engine::PointerEventData& data);
    void OnItemDestroyed(MergeItem* item);
    void RefreshSaveValue();
    void KeepRefusedRecord(const std::shared_ptr<MergeItemInfo>& record);

    std::vector<std::shared_ptr<MergeItemInfo>> keptRecords;
    std::vector<std::shared_ptr<MergeItemInfo>> unplacedRecords;

    static inline std::vector<engine::Ref<MergeItem>> activeMergeItems;
};

}  // namespace Merge
