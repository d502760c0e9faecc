/*
 * Watches an item's collisions from OnSpawn on and raises its body's drag at a contact with the
 * floor layer, once the spawn is old enough.
 */
#include "game/resource/ResourceItemSpawnBrake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Resource {

namespace {
constexpr float kBrakeDelay = 0.2f;  // game seconds after the spawn
constexpr float kBrakeDrag = 3.0f;   // per second
}  // namespace

void ResourceItemSpawnBrake::OnSpawn() {
    waitingToApplyBrakes = true;
    spawnTime = engine::Time::TimeSinceStart();
}

void ResourceItemSpawnBrake::OnCollisionEnter(const engine::Collision& collision) {
    if (!waitingToApplyBrakes) return;
    auto* other = collision.gameObject.Get();
    if (!other || other->Layer() != floorLayer.LayerIndex()) return;
    // A contact 0.15 s after the spawn is skipped but leaves the flag set, so a later one can
    // still brake.
    if (engine::Time::TimeSinceStart() - spawnTime < kBrakeDelay) return;
    if (auto* body = physicsBody.Get()) body->drag = kBrakeDrag;
}

}  // namespace Resource
