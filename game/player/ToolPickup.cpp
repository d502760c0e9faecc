#include "game/player/ToolPickup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerToolsInventory.h"

namespace Player {

void ToolPickup::OnTriggerEnter(engine::Collider& other) {
    if (GetGameObject().IsPendingDestroy() || other.GetGameObject().Layer() != playerLayer.LayerIndex())
        return;
    auto* inventory = other.GetGameObject().GetComponentInParent<PlayerToolsInventory>(true);
    if (!inventory) return;
    inventory->AddTool(tool);
    pickedUpEvent.Invoke();
    engine::Destroy(&GetGameObject());
}

}  // namespace Player
