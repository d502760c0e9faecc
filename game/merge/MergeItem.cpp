#include "game/merge/MergeItem.h"

#include "engine/core/GameObject.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace Merge {

void MergeItem::SetMergeItemInfo(std::shared_ptr<Merge::MergeItemInfo> info) {
    mergeItemInfo = std::move(info);
    slot = MergeSlotManager::GetMergeSlot(mergeItemInfo->SlotId());
    SetSprite();
}

void MergeItem::SetSprite() {
    setSpriteEvent.Invoke(Data().ItemSprite);
}

void MergeItem::SetSlot(MergeSlot* newSlot) {
    if (newSlot && mergeItemInfo) mergeItemInfo->SetSlotId(newSlot->SlotId());
    slot = newSlot;
}

void MergeItem::DestroyItem() {
    if (destroyRequested) return;
    destroyRequested = true;
    if (auto* held = slot.Get(); held && held->ActiveMergeItem() == this) held->SetToUnoccupied();
    engine::Destroy(&GetGameObject());
    ItemDestroyedAction.Invoke(this);
}

void MergeItem::OnDestroy() {
    // Destroyed some other way (its scene closing, say): its slot must not go on holding it.
    if (auto* held = slot.Get(); held && held->SlotState() == SlotState::Active) {
        MergeItem* occupant = held->OccupiedMergeItem();
        if (!occupant || occupant == this) held->SetToUnoccupied();
    }
}

void MergeItem::OnPointerClick(engine::PointerEventData&) {
    if (!draggedSincePress) TappedAction.Invoke(this);
}

void MergeItem::OnPointerDown(engine::PointerEventData&) {
    isDragging = false;
    draggedSincePress = false;
}

void MergeItem::OnDrag(engine::PointerEventData& data) {
    isDragging = true;
    draggedSincePress = true;
    DraggedAction.Invoke(this, data);
}

void MergeItem::OnEndDrag(engine::PointerEventData& data) {
    // Cleared before the drop is handled, so what the drop sets off sees the item at rest.
    isDragging = false;
    EndDragAction.Invoke(this, data);
}

}  // namespace Merge
