#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/merge/MergeboardBehaviour.h"

namespace engine {
class Camera;
}

namespace Merge {

// Settles a dropped item: it merges with the item it lands on, swaps places with it, moves to the
// free slot it lands on, or glides back home.
class MergeItemDroppedHandler : public MergeboardBehaviour {
public:
    // speed multipliers of the glide after a drop
    static constexpr float MoveSpeedMultiplier = 1.0f;
    static constexpr float ReturnHomeSpeedMultiplier = 0.5f;

    void OnDropDraggedItem(MergeSlot* fromSlot, MergeItem* droppedItem, PointerEvent data) override;

    // Tuning field.
    engine::Ref<engine::Camera> viewCamera;  // the view the pointer is seen through
    engine::Hook<> swappedEvent;             // the dropped item and the one it landed on changed places
    engine::Hook<> droppedEvent;             // the dropped item moved to a free slot or went back home

private:
    static void MoveItemToSlot(MergeItem& item, MergeSlot& slot, float speedMultiplier);
};

}  // namespace Merge
