#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}

namespace Player {

// A tool lying on the island: the player walking into it gains the tool and it disappears.
class ToolPickup : public engine::Behaviour {
public:
    ToolType tool = ToolType::Undefined;
    Zelk::General::SingleLayer playerLayer;
    engine::Hook<> pickedUpEvent;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Player
