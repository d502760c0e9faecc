#include "game/resource/ResourceItemSpawnManager.h"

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
}  // namespace

void ResourceItemSpawnManager::OnEnable() {
    if (!subscription)
        subscription = ResourceGenerator::HealthDepletedAction.Add(this, &ResourceItemSpawnManager::Burst);
}

void ResourceItemSpawnManager::Unsubscribe() {
    if (subscription) ResourceGenerator::HealthDepletedAction.Remove(subscription);
    subscription = 0;
}

void ResourceItemSpawnManager::Burst(ResourceGenerator* generator) {
    if (!generator || !resourceItemTemplate) return;
    glm::vec3 centre = generator->GetTransform().Position();
    centre.y = kPushCentreHeight;
    auto* marker = generator->SafeSpawnMarker();
    if (!marker)
        throw std::runtime_error("The generator '" + generator->GetGameObject().Name() +
                                 "' has no safe spawn marker");
    const glm::vec3 origin = marker->GetTransform().Position();
    auto* parent = spawnParent.Get();
    auto& random = engine::Random::Global();
    for (const ResourceYield& yield : generator->ItemYields()) {
        for (int i = 0; i < yield.Quantity(); ++i) {
            auto* item = engine::Instantiate<ResourceItem>(*resourceItemTemplate,
                                                           parent ? &parent->GetTransform() : nullptr);
            if (!item) continue;
            item->GetTransform().SetPositionAndRotation(origin + random.InsideUnitSphere(),
                                                        random.UniformRotation());
            engine::Ref<ResourceItem> itemRef(item);
            engine::Ref<ResourceItemSpawnManager> self(this);
            item->onCollect.Add(item, [self, itemRef] {
                if (auto* manager = self.Get())
                    if (auto* collected = itemRef.Get()) manager->OnResourceItemCollected.Invoke(collected);
            });
            item->SetItem(yield.ItemType(), yield.ItemLevel());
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
            item->OnSpawn();
        }
    }
}

}  // namespace Resource
