/*
 * Gives the physics code a sphere's Bullet shape, bounds and closest point, which all take their
 * size from ScaledRadius and so agree under any scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    glm::vec3 axes = detail::Measure(scale);
    // Measure drops signs, so mirroring is harmless: radius 0.5 under scale (1, -3, 2) becomes
    // 1.5.
    return detail::Measure(radius) * glm::max(axes.x, glm::max(axes.y, axes.z));
}

Collider::ShapeKey SphereCollider::CurrentKey() const {
    ShapeKey key;
    // Holds the unscaled fields; the unused slots stay 0 so equal spheres give equal keys.
    key.values = {center.x, center.y, center.z, radius, 0.0f, 0.0f, 0.0f, 0.0f};
    return key;
}

detail::BuiltShape SphereCollider::BuildShape(const glm::vec3& scale, bool) const {
    return {std::make_unique<btSphereShape>(ScaledRadius(scale)), nullptr};
}

engine::Bounds SphereCollider::ComputeBounds(const Placement& placement) const {
    engine::Bounds bounds;
    // The centre is scaled per axis, unlike the radius.
    bounds.center = placement.ToWorld(placement.scale * center);
    bounds.extents = glm::vec3(ScaledRadius(placement.scale));
    return bounds;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    const Placement placement = CurrentPlacement();
    return detail::ClosestOnSphere(placement.ToWorld(placement.scale * center), ScaledRadius(placement.scale),
                                   point);
}

}  // namespace engine
