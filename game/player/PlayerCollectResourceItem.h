#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}
namespace Resource {
class ResourceItem;
}

namespace Player {

// The player's side of collecting: its collecting trigger's enter contacts come here.
class PlayerCollectResourceItem : public engine::Behaviour {
public:
    Zelk::General::SingleLayer resourceItemLayer;
    engine::Hook<Resource::ResourceItem*> collectItemEvent;

    void OnPlayerTriggerEnter(engine::Collider* collider);
};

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
