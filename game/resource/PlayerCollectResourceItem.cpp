#include "game/resource/PlayerCollectResourceItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/resource/ResourceItem.h"

namespace Player {

void PlayerCollectResourceItem::OnPlayerTriggerEnter(engine::Collider* collider) {
    if (!collider || collider->GetGameObject().Layer() != resourceItemLayer.LayerIndex()) return;
    Resource::ResourceItem* item = nullptr;
    if (!Resource::ResourceItem::TryGetResourceItemFromCollider(collider, item)) return;
    // Its trigger may touch again before the flight carries it off; one collection per item.
    if (item->IsCollected()) return;
    collectItemEvent.Invoke(item);
    item->OnCollect();
}

}  // namespace Player
