#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Merge {

// Makes the dragged item follow the finger across a plane until it is dropped.
class MergeItemDragHandler : public MergeboardBehaviour {
public:
    enum class State { WaitingForDrag = 0, DraggingItem = 1, DraggingButNoItem = 2 };

    void OnDragItem(MergeSlot* fromSlot, MergeItem* dragItem, PointerEvent data) override;
    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;

    State CurrentState() const { return currentState; }
    MergeItem* DraggingItem() const { return draggingItem.Get(); }
    const engine::Plane& DragAcrossPlane() const { return dragAcrossPlane; }

    // Tuning fields.
    engine::Ref<engine::GameObject> dragAcrossPlaneObject;  // the plane runs through it, along its up
    engine::Ref<engine::Camera> viewCamera;                 // the view the pointer is seen through

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void BuildDragPlane();
    // The drag ends by itself when its item is gone, since no drop will ever come for it.
    void ForgetDragOfLostItem();
    void EndDrag();

    State currentState = State::WaitingForDrag;
    engine::Ref<MergeItem> draggingItem;
    engine::Plane dragAcrossPlane;
    // The item under the finger, whether or not it follows: the drag's end is watched through it.
    engine::Ref<MergeItem> heldItem;
};

}  // namespace Merge
