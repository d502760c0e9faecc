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

    static inline std::vector<engine::Ref<MergeItem>> activeMergeItems;
};

}  // namespace Merge
