/*
 * Gives the player a tool on contact and then destroys its own object. Ownership is checked at the
 * start, on the inventory's added event and again on contact, because the tool may be gained by
 * another route at different times.
 */
#include "game/player/ToolPickup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerToolsInventory.h"

namespace Player {

void ToolPickup::OnStart() {
    auto* inventory = toolsInventory.Get();
    if (!inventory) return;
    if (inventory->HasTool(tool)) {
        Remove();
        return;
    }
    // Saved tools come back through the inventory at the start, before or after this pickup starts.
    inventory->addedToolToInventoryEvent.AddListener(this, &ToolPickup::OnToolAdded);
}

void ToolPickup::OnToolAdded(ToolType added) {
    if (added == tool) Remove();
}

void ToolPickup::Remove() {
    if (!GetGameObject().IsPendingDestroy()) engine::Destroy(&GetGameObject());
}

void ToolPickup::OnTriggerEnter(engine::Collider& other) {
    if (GetGameObject().IsPendingDestroy() || other.GetGameObject().Layer() != playerLayer.LayerIndex())
        return;
    auto* inventory = other.GetGameObject().GetComponentInParent<PlayerToolsInventory>(true);
    if (!inventory) return;
    if (inventory->HasTool(tool)) {
        Remove();
        return;
    }
    // If AddTool tells its listeners at once, OnToolAdded has already called Remove by the time it
    // returns; the pending check in Remove makes the later call do nothing.
    inventory->AddTool(tool);
    pickedUpEvent.Invoke();
    Remove();
}

}  // namespace Player
