/*
 * Sets an object's height from the floor found beneath it, and switches off contacts between
 * chosen layer pairs.
 */
#include "game/player/GroundFollower.h"

#include "engine/core/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

void GroundFollower::OnLateUpdate() {
    auto& transform = GetTransform();
    const glm::vec3 at = transform.Position();
    engine::RaycastHit hit;
    // Starting above the object finds floor that has risen past its feet; by default the ray is 3
    // + 8 = 11 units long.
    engine::Ray ray(at + glm::vec3(0.0f, probeHeight, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
    if (engine::Physics::Raycast(ray, hit, probeHeight + maxDrop, engine::LayerMask::Of(floorLayer)))
        transform.SetPosition({at.x, hit.point.y, at.z});
}

void LayerCollisionSetup::OnCreate() {
    for (const auto& pair : ignoredPairs)
        engine::Physics::IgnoreLayerCollision(static_cast<int>(pair.x), static_cast<int>(pair.y), true);
}
