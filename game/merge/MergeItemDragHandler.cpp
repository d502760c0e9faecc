/*
 * Tracks one drag at a time and, while an item is really being dragged, sends it each frame
 * towards the point where the pointer meets a plane. The first drag event picks the item and
 * leaves WaitingForDrag; later events of the same drag change nothing. A drop, or the loss of the
 * watched item, returns to waiting. The movement itself is left to the item's movement component,
 * fed from OnUpdate.
 */
#include "game/merge/MergeItemDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/merge/CameraExtensions.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeSlot.h"

namespace Merge {

namespace {
// An item being destroyed lives on until the end of the frame, so a reference that still resolves
// is not enough.
bool Gone(const engine::Ref<MergeItem>& item) {
    return !item || item->GetGameObject().IsPendingDestroy();
}
}  // namespace

void MergeItemDragHandler::OnCreate() {
    BuildDragPlane();
}

void MergeItemDragHandler::BuildDragPlane() {
    if (auto* object = dragAcrossPlaneObject.Get()) {
        const engine::Transform& transform = object->GetTransform();
        dragAcrossPlane = engine::Plane(transform.Up(), transform.Position());
    }
}

void MergeItemDragHandler::OnDragItem(MergeSlot* fromSlot, MergeItem* dragItem, PointerEvent) {
    // Without this, a drag left open by a vanished item would make the state check below swallow
    // the new one.
    ForgetDragOfLostItem();
    if (currentState != State::WaitingForDrag) return;
    // Rebuilt at the start of each drag, so a plane object moved since creation counts; the plane
    // then stays fixed for that drag.
    BuildDragPlane();
    // Set before the checks below, so a drag that moves nothing is also ended when its item
    // vanishes.
    heldItem = dragItem;
    MergeItem* occupant = fromSlot ? fromSlot->ActiveMergeItem() : nullptr;
    // An item a merge has taken keeps to its merge: it must not follow the finger.
    bool pending = (dragItem && dragItem->IsInPendingMerge()) || (occupant && occupant->IsInPendingMerge());
    if (!occupant || pending) {
        // Leaving the waiting state makes the rest of this drag ignored, even if the slot gains a
        // movable item meanwhile.
        currentState = State::DraggingButNoItem;
        return;
    }
    draggingItem = occupant;
    occupant->SetDragging(true);
    // Last among its siblings, a UI item draws over the others.
    if (occupant->ItemRenderType() == MergeItemRenderType::UI) occupant->GetTransform().SetAsLastSibling();
    currentState = State::DraggingItem;
}

void MergeItemDragHandler::OnDropDraggedItem(MergeSlot*, MergeItem*, PointerEvent) {
    if (auto* dragged = draggingItem.Get()) dragged->SetDragging(false);
    EndDrag();
}

void MergeItemDragHandler::EndDrag() {
    draggingItem = nullptr;
    heldItem = nullptr;
    currentState = State::WaitingForDrag;
}

void MergeItemDragHandler::ForgetDragOfLostItem() {
    if (currentState == State::WaitingForDrag) return;
    if (Gone(heldItem) || (currentState == State::DraggingItem && Gone(draggingItem))) EndDrag();
}

void MergeItemDragHandler::OnUpdate() {
    ForgetDragOfLostItem();
    if (currentState != State::DraggingItem) return;
    auto* view = viewCamera.Get();
    // The call above ended any drag whose item is gone, so draggingItem can be dereferenced here.
    auto* movement = draggingItem->MergeItemMovement();
    if (!view || !movement) return;
    glm::vec3 point{0.0f};
    if (Zelk::General::CameraExtensions::TryGetTouchIntersectionPoint(
            *view, engine::Input::PrimaryPointer().position, dragAcrossPlane, point))
        movement->ManualMove(point);
}

}  // namespace Merge
