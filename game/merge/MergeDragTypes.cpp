/*
 * Registers the four behaviours that handle drags, slot highlights, drops and taps on the board,
 * and ties the touch resolver's static state into the shared reset. Three of them have a
 * viewCamera field of their own, so each has to be given its camera separately.
 */
#include "core/StaticReset.h"
#include "merge/MergeItemDragHandler.h"
#include "merge/MergeItemDragOverSlotHighlight.h"
#include "merge/MergeItemDroppedHandler.h"
#include "merge/MergeItemTappedHandler.h"
#include "merge/MergeTypes.h"
#include "merge/TouchToSlotResolver.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"
#include "render/Camera.h"

void RegisterMergeDragTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    // The leeway is settable static state, so it goes back to its default with the other managers.
    engine::StaticResets::Register("Merge::TouchToSlotResolver", &TouchToSlotResolver::Reset);
    // The plane object is read at creation and again when a drag starts, so moving it takes effect
    // from the next drag.
    registry.Class<MergeItemDragHandler>("MergeItemDragHandler")
        .Base<MergeboardBehaviour>()
        .Field("dragAcrossPlaneObject", &MergeItemDragHandler::dragAcrossPlaneObject)
        .Field("viewCamera", &MergeItemDragHandler::viewCamera);
    registry.Class<MergeItemDragOverSlotHighlight>("MergeItemDragOverSlotHighlight")
        .Base<MergeboardBehaviour>()
        .Field("viewCamera", &MergeItemDragOverSlotHighlight::viewCamera);
    registry.Class<MergeItemDroppedHandler>("MergeItemDroppedHandler")
        .Base<MergeboardBehaviour>()
        .Field("viewCamera", &MergeItemDroppedHandler::viewCamera);
    registry.Class<MergeItemTappedHandler>("MergeItemTappedHandler")
        .Base<MergeboardBehaviour>()
        .Field("tappedItemEvent", &MergeItemTappedHandler::tappedItemEvent);
}
