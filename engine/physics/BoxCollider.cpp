/*
 * Gives the collider base a box: its native shape, its change key, its world bounds and the
 * nearest point on it. All but the key go through HalfExtents, so they agree on the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
    return detail::Measure(size * scale) * 0.5f;
}

Collider::ShapeKey BoxCollider::CurrentKey() const {
    ShapeKey key;
    // Scale is left out because Collider::ShapeOutdated compares it separately.
    key.values = {center.x, center.y, center.z, size.x, size.y, size.z, 0.0f, 0.0f};
    return key;
}

detail::BuiltShape BoxCollider::BuildShape(const glm::vec3& scale, bool) const {
    return {std::make_unique<btBoxShape>(detail::ToBt(HalfExtents(scale))), nullptr};
}

engine::Bounds BoxCollider::ComputeBounds(const Placement& placement) const {
    glm::vec3 half = HalfExtents(placement.scale);
    glm::mat3 turn = glm::mat3_cast(placement.rotation);
    // Taking absolute values of the rotation adds up each axis's reach: half sizes (1, 1, 1)
    // turned 45 degrees about y give extents of about (1.41, 1, 1.41).
    glm::mat3 absolute(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
    engine::Bounds bounds;
    bounds.center = placement.ToWorld(placement.scale * center);
    bounds.extents = absolute * half;
    return bounds;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    const Placement placement = CurrentPlacement();
    const glm::vec3 half = HalfExtents(placement.scale);
    const glm::vec3 boxCenter = placement.ToWorld(placement.scale * center);
    glm::vec3 local = glm::conjugate(placement.rotation) * (point - boxCenter);
    glm::vec3 clamped = glm::clamp(local, -half, half);
    // Clamping leaves an inside point unchanged, so the exact comparison holds and the caller's
    // point comes back without rounding from the turn there and back.
    if (clamped == local) return point;
    return boxCenter + placement.rotation * clamped;
}

}  // namespace engine
