#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}

namespace Player {

class PlayerToolsInventory;

// A tool lying on the island: the player walking into it gains the tool and it disappears. A tool
// the player owns already (kept from an earlier game, or given) is not laid out again: the pickup
// goes quietly, and pickedUpEvent (the find's sound, effect and note) is told only on a real find.
class ToolPickup : public engine::Behaviour {
public:
    ToolType tool = ToolType::Undefined;
    Zelk::General::SingleLayer playerLayer;
    engine::Ref<PlayerToolsInventory> toolsInventory;  // the player's, to see what is owned already
    engine::Hook<> pickedUpEvent;

protected:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnToolAdded(ToolType added);
    void Remove();
};

}  // namespace Player
