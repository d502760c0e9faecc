#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Resource {

// A resource item on the island: burst out of a generator, settled on the ground, collected by the
// player's touch, and turned into a merge item on the board.
class ResourceItem : public engine::Behaviour {
public:
    ResourceItemType startItemType = ResourceItemType::Undefined;
    int startItemLevel = 0;
    engine::Ref<engine::GameObject> rendererParent;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> physicsBody;
    engine::Hook<> spawnedEvent;
    engine::CallbackList<> onCollect;

    ResourceItemType StartItemType() const { return startItemType; }
    int StartItemLevel() const { return startItemLevel; }
    ResourceItemType ItemType() const { return itemType; }
    int ItemLevel() const { return itemLevel; }
    engine::Rigidbody* PhysicsBody() const { return physicsBody.Get(); }
    bool IsCollected() const { return collected; }

    void SetItem(ResourceItemType type, int level);
    void RefreshRendererObject();
    void OnSpawn() { spawnedEvent.Invoke(); }
    void DisableCollision();
    void OnCollect();
    void DestroyItem();

    static bool TryGetResourceItemFromCollider(engine::Collider* collider, ResourceItem*& item);

protected:
    void OnStart() override;

private:
    ResourceItemType itemType = ResourceItemType::Undefined;
    int itemLevel = 0;
    bool collected = false;
};

}  // namespace Resource
