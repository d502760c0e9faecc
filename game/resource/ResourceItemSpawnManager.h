#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace engine {
class Template;
}

namespace Resource {

class ResourceGenerator;
class ResourceItem;
class ResourceYield;

// Bursts a depleted generator's yield into resource items. It listens to depletions only while it is
// enabled, so the manager of a scene that is gone never bursts items again.
class ResourceItemSpawnManager : public engine::Behaviour {
public:
    using ResourceItemEvent = engine::Hook<ResourceItem*>;

    std::shared_ptr<engine::Template> resourceItemTemplate;
    engine::Ref<engine::GameObject> spawnParent;
    float spawnExplosionPower = 10.0f;
    float spawnExplosionUpwardLift = 10.0f;
    glm::vec3 torqueStrength{0.0f};
    ResourceItemEvent OnResourceItemCollected;

    void Burst(ResourceGenerator* generator);
    // Bursts the given yields from origin (a reward, say), pushed out from below it.
    void BurstItems(const std::vector<ResourceYield>& yields, const glm::vec3& origin);
    bool IsSubscribed() const { return subscription != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override { Unsubscribe(); }

private:
    // One item of a burst still to take form, and where its burst happened.
    struct PendingItem {
        ResourceItemType type;
        int level;
    };
    void Spawn(const std::vector<ResourceYield>& yields, const glm::vec3& origin, const glm::vec3& centre);
    void SpawnOne(const PendingItem& pending, const glm::vec3& origin, const glm::vec3& centre);
    engine::Routine SpawnRest(std::vector<PendingItem> items, std::size_t next, glm::vec3 origin,
                              glm::vec3 centre);
    void Unsubscribe();
    engine::CallbackToken subscription = 0;
};

}  // namespace Resource
