/*
 * Registers the merge board's enums, classes, tuning fields and operations with the type registry,
 * and its static state with the reset list. RegisterMergeTypes is the way in: it registers the
 * plain value types first, then has RegisterMergeBoardTypes add the scene components, call the
 * further registration functions and declare the managed save values. The strings are the names
 * the registry knows, so renaming a C++ member alone leaves its registered name as it was.
 */
#include "game/merge/MergeTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Drawable.h"
#include "game/merge/AutoMerger.h"
#include "game/merge/BoardNotice.h"
#include "game/merge/ChangeRendererColor.h"
#include "game/merge/CreateMergeItemVfxManager.h"
#include "game/merge/MergeHandler.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeItemPresenter.h"
#include "game/merge/MergeItemRenderType.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlot3DPointerEventCatcher.h"
#include "game/merge/MergeSlotManager.h"
#include "game/merge/MergeboardAutoSave.h"
#include "game/merge/MergeboardBehaviour.h"
#include "game/merge/MergeboardManager.h"
#include "game/merge/MoveTargetHighlight.h"
#include "game/merge/SlotState.h"
#include "game/merge/TappedItemMarker.h"
#include "game/merge/TouchToSlotResolver.h"
#include "game/merge/Viewport.h"
#include "game/save/SaveValue.h"

namespace {

// The board's scene components, so scenes and templates can place and tune them.
void RegisterMergeBoardTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    // The slotState member is private and not among the MergeSlot fields registered below; a slot
    // starts Empty and takes its state from calls such as SetOccupiedItem.
    registry.Enum<SlotState>(
        "SlotState",
        {{"Empty", SlotState::Empty}, {"Active", SlotState::Active}, {"Merging", SlotState::Merging}});
    // The hooks are registered as fields, but the callback lists TappedAction, DraggedAction and
    // EndDragAction are not: MergeSlotManager subscribes to those in code. Each highlight
    // operation does nothing but invoke the hook of the same kind, so what a highlight looks like
    // depends on what is wired to it.
    registry.Class<MergeSlot>("MergeSlot")
        .Base<engine::Behaviour>()
        .Field("itemHolderTransform", &MergeSlot::itemHolderTransform)
        .Field("slotAreaObject", &MergeSlot::slotAreaObject)
        .Field("slotId", &MergeSlot::slotId)
        .Field("itemRenderType", &MergeSlot::itemRenderType)
        .Field("noHighlightEvent", &MergeSlot::noHighlightEvent)
        .Field("highlightCanMergeEvent", &MergeSlot::highlightCanMergeEvent)
        .Field("highlightCannotMergeEvent", &MergeSlot::highlightCannotMergeEvent)
        .Operation("SetToNoHighlight", &MergeSlot::SetToNoHighlight)
        .Operation("SetToHighlightCanMerge", &MergeSlot::SetToHighlightCanMerge)
        .Operation("SetToHighlightCannotMerge", &MergeSlot::SetToHighlightCannotMerge);
    // There is nothing to tune here, since the catcher finds its slot through its parents when the
    // first event arrives.
    registry.Class<MergeSlot3DPointerEventCatcher>("MergeSlot3DPointerEventCatcher")
        .Base<engine::Behaviour>();
    registry.Class<MergeItemMovement>("MergeItemMovement")
        .Base<engine::Behaviour>()
        .Field("manualMoveLerpStrength", &MergeItemMovement::manualMoveLerpStrength)
        .Field("autoMoveLerpStrength", &MergeItemMovement::autoMoveLerpStrength)
        .Field("changeLayerOnMove", &MergeItemMovement::changeLayerOnMove)
        .Field("stationaryLayer", &MergeItemMovement::stationaryLayer)
        .Field("moveLayer", &MergeItemMovement::moveLayer);
    // An item's level and type are not among these fields. MergeItemSpawner hands over the record
    // after it has instantiated the template, so one template can serve different types and
    // levels. It also invokes firstTimeSpawnVisualsEvent, and only for newly created items, not
    // for restored ones.
    registry.Class<MergeItem>("MergeItem")
        .Base<engine::Behaviour>()
        .Field("itemRenderType", &MergeItem::itemRenderType)
        .Field("mergeItemMovement", &MergeItem::mergeItemMovement)
        .Field("firstTimeSpawnVisualsEvent", &MergeItem::firstTimeSpawnVisualsEvent)
        .Field("setSpriteEvent", &MergeItem::setSpriteEvent)
        .Operation("OnFirstTimeSpawned", &MergeItem::OnFirstTimeSpawned)
        .Operation("DestroyItem", &MergeItem::DestroyItem);
    // The members that remember what was last shown stay unregistered, because Refresh sets them
    // again at run time. Refresh is an operation so that it can be called by name, without waiting
    // for the next late update.
    registry.Class<MergeItemPresenter>("MergeItemPresenter")
        .Base<engine::Behaviour>()
        .Field("mergeItem", &MergeItemPresenter::mergeItem)
        .Field("setLevelTextEvent", &MergeItemPresenter::setLevelTextEvent)
        .Field("modelParent", &MergeItemPresenter::modelParent)
        .Operation("Refresh", &MergeItemPresenter::Refresh);
    // Registered ahead of the classes below that name it as their base. Abstract marks it as a
    // base only, not a component to place by itself.
    registry.Class<MergeboardBehaviour>("MergeboardBehaviour").Base<engine::Behaviour>().Abstract();
    registry.Class<MergeboardManager>("MergeboardManager").Base<engine::Behaviour>();
    registry.Class<MergeboardAutoSave>("MergeboardAutoSave").Base<MergeboardBehaviour>();
    registry.Class<MoveTargetHighlight>("MoveTargetHighlight")
        .Base<MergeboardBehaviour>()
        .Field("viewCamera", &MoveTargetHighlight::viewCamera);
    registry.Class<TappedItemMarker>("TappedItemMarker")
        .Base<MergeboardBehaviour>()
        .Field("marker", &TappedItemMarker::marker)
        .Operation("Hide", &TappedItemMarker::Hide);
    registry.Class<BoardNotice>("BoardNotice")
        .Base<engine::Behaviour>()
        .Field("note", &BoardNotice::note)
        .Field("noteText", &BoardNotice::noteText)
        .Field("showSeconds", &BoardNotice::showSeconds)
        .Operation("Show", &BoardNotice::Show)
        .Operation("ShowItemsFromTimeAway", &BoardNotice::ShowItemsFromTimeAway);
    // The slot list is not a field; OnInitialize rebuilds it from slotsParent. With
    // autoAssignSlotIds on, ids follow the list order and replace the slotId values set on the
    // slots, so reordering the slots in the hierarchy changes which slot a record's slotId refers
    // to.
    registry.Class<MergeSlotManager>("MergeSlotManager")
        .Base<MergeboardBehaviour>()
        .Field("slotsParent", &MergeSlotManager::slotsParent)
        .Field("autoAssignSlotIds", &MergeSlotManager::autoAssignSlotIds);
    // A registry without the save layer's types (data tools, some tests) has no saved board to name.
    if (registry.Find<Zelk::Save::SaveValue<>>())
        registry.Class<MergeItemManager::SaveValueMergeItemInfos>("SaveValueMergeItemInfos")
            .Base<Zelk::Save::SaveValue<>>();
    // The manager is registered whether or not its save value class was registered above.
    registry.Class<MergeItemManager>("MergeItemManager")
        .Base<MergeboardBehaviour>()
        .Field("defaultItems", &MergeItemManager::defaultItems);
    registry.Class<MergeHandler>("MergeHandler").Base<MergeboardBehaviour>();
    // Operations are looked up by name alone, so the overload taking a record has a name of its own.
    registry.Class<MergeItemSpawner>("MergeItemSpawner")
        .Base<MergeboardBehaviour>()
        .Field("mergeItemOriginal", &MergeItemSpawner::mergeItemOriginal)
        .Field("mergeItemParent", &MergeItemSpawner::mergeItemParent)
        .Field("boardFullEvent", &MergeItemSpawner::boardFullEvent)
        .Field("newItemSpawnedEvent", &MergeItemSpawner::newItemSpawnedEvent)
        .Operation("SpawnNewMergeItemInFirstAvailableSlot",
                   static_cast<void (MergeItemSpawner::*)(bool)>(
                       &MergeItemSpawner::SpawnNewMergeItemInFirstAvailableSlot))
        .Operation("SpawnNewMergeItemInFirstAvailableSlotWithInfo",
                   static_cast<void (MergeItemSpawner::*)(const std::shared_ptr<MergeItemInfo>&)>(
                       &MergeItemSpawner::SpawnNewMergeItemInFirstAvailableSlot));
    registry.Class<CreateMergeItemVfxManager>("CreateMergeItemVfxManager")
        .Base<MergeboardBehaviour>()
        .Field("createItemVfxObjects", &CreateMergeItemVfxManager::createItemVfxObjects);
    // Each colour is an operation of its own, so the choice is made by the name that is called.
    registry.Class<ChangeRendererColor>("ChangeRendererColor")
        .Base<engine::Behaviour>()
        .Field("rendererComponent", &ChangeRendererColor::rendererComponent)
        .Operation("ChangeToRed", &ChangeRendererColor::ChangeToRed)
        .Operation("ChangeToGreen", &ChangeRendererColor::ChangeToGreen)
        .Operation("ChangeToGrey", &ChangeRendererColor::ChangeToGrey);
    // These groups run after the components above, so MergeboardBehaviour is already registered
    // when they start.
    RegisterMergeInfoTypes(registry);
    RegisterMergeAutoTypes(registry);
    RegisterMergeDragTypes(registry);
    // Runs last, and is not tied to the condition on the save layer's types further up.
    MergeItemManager::DeclareManagedSaveValues();
}

}  // namespace

// This must stay in the global namespace, because MergeSlot names ::RegisterMergeTypes as a
// friend. The friendship does not reach RegisterMergeBoardTypes, which is a separate function, so
// the MergeSlot members registered there have to be public.
void RegisterMergeTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    // Comes before the board types because MergeSlot's itemRenderType field is of this enum.
    registry.Enum<MergeItemRenderType>(
        "MergeItemRenderType", {{"UI", MergeItemRenderType::UI}, {"World", MergeItemRenderType::World}});
    // The record is registered without a component base, as plain data. Its level counts from 0,
    // unlike the text the presenter shows, where level 0 reads "1".
    registry.Class<MergeItemInfo>("MergeItemInfo")
        .Field("level", &MergeItemInfo::level)
        .Field("type", &MergeItemInfo::type)
        .Field("slotId", &MergeItemInfo::slotId);
    registry.Class<Zelk::General::Viewport>("Viewport")
        .Field("top", &Zelk::General::Viewport::top)
        .Field("bottom", &Zelk::General::Viewport::bottom)
        .Field("left", &Zelk::General::Viewport::left)
        .Field("right", &Zelk::General::Viewport::right);
    RegisterMergeBoardTypes(registry);

    // The board's managers, and the touch leeway (settable static state), go back to their start-up
    // state with the other static managers.
    engine::StaticResets::Register("Merge::MergeItemManager", &MergeItemManager::Reset);
    engine::StaticResets::Register("Merge::TouchToSlotResolver", &TouchToSlotResolver::Reset);
    engine::StaticResets::Register("Merge::AutoMerger", &AutoMerger::Reset);
    // The slot list is static and so belongs to no single manager object. OnDestroy empties it
    // too, but this reset does not depend on a manager having been destroyed.
    engine::StaticResets::Register("Merge::MergeSlotManager", &MergeSlotManager::Reset);
}
