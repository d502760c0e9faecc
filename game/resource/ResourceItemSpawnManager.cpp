/*
 * Turns yields into physical items that burst outwards. A depletion reaches Burst through the
 * generators' static action, while BurstItems is called directly; both settle an origin and a push
 * centre and hand over to Spawn. Spawn makes the first items at once and leaves the others to the
 * SpawnRest routine, and SpawnOne builds each item, relays its collection to
 * OnResourceItemCollected and schedules its push.
 */
#include "game/resource/ResourceItemSpawnManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ResourceYield.h"
#include "game/idle/SetTimer.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"

namespace Resource {

namespace {
constexpr float kPushRadius = 3.0f;         // world units
constexpr float kPushCentreHeight = -0.5f;  // world height of the push centre
constexpr float kPushDelay = 0.05f;         // seconds of unscaled time before the push
// Items of one burst that take form in one frame; the rest follow a frame at a time, so a large
// yield never stalls a frame (the shipped yields are at most 3).
constexpr std::size_t kItemsPerFrame = 6;
}  // namespace

void ResourceItemSpawnManager::OnEnable() {
    // A zero token means not subscribed; the check keeps a repeated enable from adding a second
    // listener, which would burst each yield twice.
    if (!subscription)
        subscription = ResourceGenerator::HealthDepletedAction.Add(this, &ResourceItemSpawnManager::Burst);
}

void ResourceItemSpawnManager::Unsubscribe() {
    if (subscription) ResourceGenerator::HealthDepletedAction.Remove(subscription);
    // Zeroed so that OnDestroy after OnDisable removes nothing twice and a later OnEnable can
    // subscribe again.
    subscription = 0;
}

void ResourceItemSpawnManager::Burst(ResourceGenerator* generator) {
    if (!generator || !resourceItemTemplate) return;
    glm::vec3 centre = generator->GetTransform().Position();
    // The height is absolute: a generator at (4, 1, 7) gets its push centre at (4, -0.5, 7),
    // whatever its own height.
    centre.y = kPushCentreHeight;
    auto* marker = generator->SafeSpawnMarker();
    if (!marker)
        throw std::runtime_error("The generator '" + generator->GetGameObject().Name() +
                                 "' has no safe spawn marker");
    Spawn(generator->ItemYields(), marker->GetTransform().Position(), centre);
}

void ResourceItemSpawnManager::BurstItems(const std::vector<ResourceYield>& yields, const glm::vec3& origin) {
    if (!resourceItemTemplate) return;
    Spawn(yields, origin, glm::vec3(origin.x, kPushCentreHeight, origin.z));
}

void ResourceItemSpawnManager::Spawn(const std::vector<ResourceYield>& yields, const glm::vec3& origin,
                                     const glm::vec3& centre) {
    // One entry per item: quantities 5 and 3 give 8 entries, 6 made now and 2 in the next frame.
    std::vector<PendingItem> items;
    for (const ResourceYield& yield : yields)
        for (int i = 0; i < yield.Quantity(); ++i) items.push_back({yield.ItemType(), yield.ItemLevel()});
    const std::size_t now = std::min(items.size(), kItemsPerFrame);
    for (std::size_t i = 0; i < now; ++i) SpawnOne(items[i], origin, centre);
    if (now < items.size()) StartRoutine(SpawnRest(std::move(items), now, origin, centre));
}

// The parameters are values because the routine outlives the Spawn call, whose references could
// dangle after the first wait.
engine::Routine ResourceItemSpawnManager::SpawnRest(std::vector<PendingItem> items, std::size_t next,
                                                    glm::vec3 origin, glm::vec3 centre) {
    while (next < items.size()) {
        co_await engine::NextFrame();
        for (std::size_t made = 0; made < kItemsPerFrame && next < items.size(); ++made)
            SpawnOne(items[next++], origin, centre);
    }
}

void ResourceItemSpawnManager::SpawnOne(const PendingItem& pending, const glm::vec3& origin,
                                        const glm::vec3& centre) {
    auto* parent = spawnParent.Get();
    auto& random = engine::Random::Global();
    auto* item =
        engine::Instantiate<ResourceItem>(*resourceItemTemplate, parent ? &parent->GetTransform() : nullptr);
    if (!item) return;
    item->GetTransform().SetPositionAndRotation(origin + random.InsideUnitSphere(), random.UniformRotation());
    engine::Ref<ResourceItem> itemRef(item);
    engine::Ref<ResourceItemSpawnManager> self(this);
    item->onCollect.Add(item, [self, itemRef] {
        if (auto* manager = self.Get())
            if (auto* collected = itemRef.Get()) manager->OnResourceItemCollected.Invoke(collected);
    });
    item->SetItem(pending.type, pending.level);
    // Copied out so the delayed push needs only the item, not a manager that may be gone by then.
    const float power = spawnExplosionPower, lift = spawnExplosionUpwardLift;
    const glm::vec3 torque = torqueStrength;
    Zelk::General::SetTimer::StartTimer(kPushDelay, [itemRef, power, centre, lift, torque] {
        auto* pushed = itemRef.Get();
        if (!pushed) return;
        if (auto* body = pushed->PhysicsBody()) {
            // A collected (kinematic) item takes the push without moving.
            body->AddExplosionForce(power, centre, kPushRadius, lift);
            body->AddTorque(torque);
        }
    });
    // Runs last, with the type, the level and the collect listener already in place.
    item->OnSpawn();
}

}  // namespace Resource
