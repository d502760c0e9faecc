#pragma once

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemSpawnInfo.h"

namespace Merge {

class MergeItem;
class MergeSlot;

// The base of every board feature. Features never call each other: each raises one of these actions,
// and the board's manager hands the payload to the matching handler of every feature, the raiser
// included, in hierarchy order.
class MergeboardBehaviour : public engine::Behaviour {
public:
    using PointerEvent = const engine::PointerEventData&;
    using ItemInfo = std::shared_ptr<MergeItemInfo>;

    engine::CallbackList<MergeSlot*> tapSlotAction;
    engine::CallbackList<MergeItem*> tapMergeItemAction;
    engine::CallbackList<MergeSlot*, MergeItem*, PointerEvent> dragMergeItemAction;
    engine::CallbackList<MergeSlot*, MergeItem*, PointerEvent> dropDraggedMergeItemAction;
    engine::CallbackList<ItemInfo> mergeCompleteAction;
    engine::CallbackList<ItemInfo> requestRestoreMergeItemAction;
    engine::CallbackList<const MergeItemSpawnInfo&> mergeItemSpawnedAction;
    engine::CallbackList<ItemInfo> mergeItemDestroyedAction;
    engine::CallbackList<const MergeDetectedInfo&> mergeDetectedAction;

    void Initialize() { OnInitialize(); }

    virtual void OnTapSlot(MergeSlot* /*slot*/) {}
    virtual void OnTapItem(MergeItem* /*item*/) {}
    virtual void OnDragItem(MergeSlot* /*fromSlot*/, MergeItem* /*dragItem*/, PointerEvent /*data*/) {}
    virtual void OnDropDraggedItem(MergeSlot* /*fromSlot*/, MergeItem* /*droppedItem*/,
                                   PointerEvent /*data*/) {}
    virtual void OnMergeComplete(ItemInfo /*newMergeItemInfo*/) {}
    virtual void OnRequestRestoreMergeItem(ItemInfo /*info*/) {}
    virtual void OnMergeItemSpawned(const MergeItemSpawnInfo& /*spawnInfo*/) {}
    virtual void OnMergeItemDestroyed(ItemInfo /*info*/) {}
    virtual void OnMergeDetected(const MergeDetectedInfo& /*info*/) {}

protected:
    virtual void OnInitialize() {}
};

}  // namespace Merge
