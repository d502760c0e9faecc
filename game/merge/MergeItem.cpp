#include "merge/MergeItem.h"

#include "core/GameObject.h"
#include "merge/MergeSlot.h"
#include "merge/MergeSlotManager.h"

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
    if (auto* held = slot.Get();
        held && held->SlotState() == SlotState::Active && held->OccupiedMergeItem() == this)
        held->SetToUnoccupied();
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
    if (!isDragging) TappedAction.Invoke(this);
}

void MergeItem::OnPointerDown(engine::PointerEventData&) {
    isDragging = false;
}

void MergeItem::OnDrag(engine::PointerEventData& data) {
    isDragging = true;
    DraggedAction.Invoke(this, data);
}

void MergeItem::OnEndDrag(engine::PointerEventData& data) {
    EndDragAction.Invoke(this, data);
}

}  // namespace Merge
