#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}
namespace Resource {
class ResourceItem;
}

namespace Player {

// The player's side of collecting: its collecting trigger's enter contacts come here. It lives beside
// the items it takes rather than in player/: resource/ stands on player/ (a generator is something the
// player strikes), so player/ cannot know the resource item.
class PlayerCollectResourceItem : public engine::Behaviour {
public:
    Zelk::General::SingleLayer resourceItemLayer;
    engine::Hook<Resource::ResourceItem*> collectItemEvent;

    void OnPlayerTriggerEnter(engine::Collider* collider);
};

}  // namespace Player
