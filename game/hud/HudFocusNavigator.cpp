/*
 * Widens the engine's focus tests to merge slots: the engine's own yes still counts, and a slot is
 * added as a target and as reachable through the item lying on it.
 */
#include "game/hud/HudFocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeSlot.h"

bool HudFocusNavigator::IsTarget(engine::GameObject& object) const {
    // A disabled slot is not refused outright; the engine's test still decides on it.
    if (auto* slot = object.GetComponent<Merge::MergeSlot>(); slot && slot->Enabled()) return true;
    return FocusNavigator::IsTarget(object);
}

// A slot's item lies over it and takes its clicks for it.
bool HudFocusNavigator::Reaches(engine::GameObject& object, engine::GameObject* under) const {
    if (FocusNavigator::Reaches(object, under)) return true;
    if (!under || !object.GetComponent<Merge::MergeSlot>()) return false;
    engine::GameObject* receiver = engine::EventSystem::FindReceiver<engine::IPointerClickHandler>(under);
    auto* item = receiver ? receiver->GetComponent<Merge::MergeItem>() : nullptr;
    // An item that belongs to a neighbouring slot does not make this one reachable.
    return item && item->Slot() && &item->Slot()->GetGameObject() == &object;
}
