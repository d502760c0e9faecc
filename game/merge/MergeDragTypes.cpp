/*
 * Registers the board's drag, drop and tap components and its sound hooks with the type registry,
 * binding text names to their members. Each entry names MergeboardBehaviour as its base, and none
 * names another class from here, so no entry builds on an earlier one.
 */
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/merge/BoardSounds.h"
#include "game/merge/MergeItemDragHandler.h"
#include "game/merge/MergeItemDragOverSlotHighlight.h"
#include "game/merge/MergeItemDroppedHandler.h"
#include "game/merge/MergeItemTappedHandler.h"
#include "game/merge/MergeTypes.h"

void RegisterMergeDragTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    registry.Class<MergeItemDragHandler>("MergeItemDragHandler")
        .Base<MergeboardBehaviour>()
        .Field("dragAcrossPlaneObject", &MergeItemDragHandler::dragAcrossPlaneObject)
        .Field("viewCamera", &MergeItemDragHandler::viewCamera);
    registry.Class<MergeItemDragOverSlotHighlight>("MergeItemDragOverSlotHighlight")
        .Base<MergeboardBehaviour>()
        .Field("viewCamera", &MergeItemDragOverSlotHighlight::viewCamera);
    registry.Class<MergeItemDroppedHandler>("MergeItemDroppedHandler")
        .Base<MergeboardBehaviour>()
        .Field("viewCamera", &MergeItemDroppedHandler::viewCamera)
        .Field("swappedEvent", &MergeItemDroppedHandler::swappedEvent)
        .Field("droppedEvent", &MergeItemDroppedHandler::droppedEvent);
    // Only the hooks are registered. The private dragging reference is run-time state: it
    // remembers the item whose pick-up was already announced, and a drop clears it.
    registry.Class<BoardSounds>("BoardSounds")
        .Base<MergeboardBehaviour>()
        .Field("tappedEvent", &BoardSounds::tappedEvent)
        .Field("pickedUpEvent", &BoardSounds::pickedUpEvent)
        .Field("mergedEvent", &BoardSounds::mergedEvent);
    registry.Class<MergeItemTappedHandler>("MergeItemTappedHandler")
        .Base<MergeboardBehaviour>()
        .Field("tappedItemEvent", &MergeItemTappedHandler::tappedItemEvent);
}
