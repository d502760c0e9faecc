#pragma once

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "engine/ui/PointerHandlers.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemRenderType.h"
#include "game/merge/MergeTypes.h"

namespace engine {
class Sprite;
}

namespace Merge {

class MergeItemMovement;
class MergeSlot;

// One item on the board; its record is shared with the saved list.
class MergeItem : public engine::Behaviour,
                  public engine::IPointerClickHandler,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    engine::CallbackList<MergeItem*> ItemDestroyedAction;
    engine::CallbackList<MergeItem*> TappedAction;
    engine::CallbackList<MergeItem*, const engine::PointerEventData&> DraggedAction;
    engine::CallbackList<MergeItem*, const engine::PointerEventData&> EndDragAction;

    // Stores the record, links the slot with its id and shows the level's picture.
    void SetMergeItemInfo(std::shared_ptr<MergeItemInfo> info);
    void SetSprite();
    void SetSlot(MergeSlot* slot);
    void OnFirstTimeSpawned() { firstTimeSpawnVisualsEvent.Invoke(); }
    // Removed at the end of the frame. A slot still holding this item is emptied first; a second call
    // does nothing, so the item is reported destroyed once.
    void DestroyItem();

    const std::shared_ptr<Merge::MergeItemInfo>& MergeItemInfo() const { return mergeItemInfo; }
    MergeSlot* Slot() const { return slot.Get(); }
    const ::Data::DataResourceItem& Data() const { return mergeItemInfo->Data(); }
    int Level() const { return mergeItemInfo->Level(); }
    int SlotId() const { return mergeItemInfo->SlotId(); }
    MergeItemRenderType ItemRenderType() const { return itemRenderType; }
    Merge::MergeItemMovement* MergeItemMovement() const { return mergeItemMovement.Get(); }
    // From the first drag move until that drag is dropped.
    bool IsDragging() const { return isDragging; }
    // For a drag that reaches the item through its slot rather than the item itself.
    void SetDragging(bool dragging) { isDragging = dragging; }
    // Set once a merge takes this item; it stays set until the item is destroyed at the merge's end.
    bool IsInPendingMerge() const { return inPendingMerge; }
    void SetInPendingMerge() { inPendingMerge = true; }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // Tuning fields.
    MergeItemRenderType itemRenderType = MergeItemRenderType::UI;
    engine::Ref<Merge::MergeItemMovement> mergeItemMovement;
    engine::Hook<> firstTimeSpawnVisualsEvent;
    engine::Hook<std::shared_ptr<engine::Sprite>> setSpriteEvent;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Merge::MergeItemInfo> mergeItemInfo;
    engine::Ref<MergeSlot> slot;
    bool isDragging = false;
    // Whether the current press became a drag: its release must not count as a tap.
    bool draggedSincePress = false;
    bool inPendingMerge = false;
    bool destroyRequested = false;
};

}  // namespace Merge
