/*
 * Keeps a board place's occupant and state, works out the area it covers and passes pointer input
 * on to its callback lists. Setting an item makes the slot Active and clearing it makes it Empty,
 * while SetToMerging touches the state alone. The components that describe the area are looked up
 * on first use and then kept.
 */
#include "game/merge/MergeSlot.h"

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"
#include "engine/ui/RectTransform.h"
#include "game/merge/MergeItem.h"

namespace Merge {

void MergeSlot::SetOccupiedItem(MergeItem* item) {
    occupiedMergeItem = item;
    slotState = Merge::SlotState::Active;
}

void MergeSlot::SetToUnoccupied() {
    occupiedMergeItem = nullptr;
    slotState = Merge::SlotState::Empty;
}

void MergeSlot::SetToMerging() {
    slotState = Merge::SlotState::Merging;
}

MergeItem* MergeSlot::OccupiedMergeItem() const {
    MergeItem* item = occupiedMergeItem.Get();
    // The reference may still reach an object that is only marked for destruction, so the mark is
    // checked as well.
    if (!item || item->GetGameObject().IsPendingDestroy()) return nullptr;
    return item;
}

engine::RectTransform* MergeSlot::SlotAreaRectTransform() {
    if (!slotAreaRectTransform && slotAreaObject)
        slotAreaRectTransform = slotAreaObject->GetComponent<engine::RectTransform>();
    return slotAreaRectTransform.Get();
}

engine::Drawable* MergeSlot::SlotAreaRenderer() {
    if (!slotAreaRenderer && slotAreaObject)
        slotAreaRenderer = slotAreaObject->GetComponent<engine::Drawable>();
    return slotAreaRenderer.Get();
}

engine::Bounds MergeSlot::GetBounds() {
    if (itemRenderType == MergeItemRenderType::World) {
        if (auto* renderer = SlotAreaRenderer()) return renderer->WorldBounds();
    } else if (auto* area = SlotAreaRectTransform()) {
        cachedRendererWorldCorners = area->GetWorldCorners();
        // The box starts as a point on the first corner, not at the origin, which would otherwise
        // be included. Corners from (2, 1) to (5, 3) give exactly that span.
        engine::Bounds bounds(cachedRendererWorldCorners[0], glm::vec3(0.0f));
        for (const auto& corner : cachedRendererWorldCorners) bounds.Encapsulate(corner);
        return bounds;
    }
    // A World slot does not fall back to a RectTransform, nor a UI slot to a drawable; both end
    // here.
    return engine::Bounds(GetTransform().Position(), glm::vec3(0.0f));
}

std::string MergeSlot::SaveValueVariant() const {
    return "Slot " + std::to_string(slotId);
}

engine::Transform& MergeSlot::ItemHolderTransform() const {
    if (auto* holder = itemHolderTransform.Get()) return holder->GetTransform();
    return GetTransform();
}

void MergeSlot::OnPointerClick(engine::PointerEventData&) {
    // The slot passes itself along, so one listener can serve many slots.
    TappedAction.Invoke(this);
}

void MergeSlot::OnDrag(engine::PointerEventData& data) {
    DraggedAction.Invoke(this, data);
}

void MergeSlot::OnEndDrag(engine::PointerEventData& data) {
    EndDragAction.Invoke(this, data);
}

}  // namespace Merge
