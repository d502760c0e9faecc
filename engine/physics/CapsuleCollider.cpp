/*
 * Gives the collider base a capsule, handled as a line segment (the spine) thickened by a radius.
 * Measure turns the fields and a scale into axis, radius and half spine; the native shape, the
 * bounds and the nearest point all start from it, so they describe the same capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

CapsuleCollider::Measures CapsuleCollider::Measure(const glm::vec3& scale) const {
    // A direction outside 0 to 2 falls back to y here, which also keeps the indexing below in
    // range.
    const int axis = direction >= 0 && direction <= 2 ? direction.Get() : 1;
    const glm::vec3 axes = detail::Measure(scale);
    const float across = glm::max(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
    const float scaledRadius = detail::Measure(radius) * across;
    // With radius 0.5, height 2, direction 1 and scale (1, 2, 3), the radius becomes 1.5, half the
    // height 2 and the half spine 0.5. With height 1, half the height is raised from 1 to 1.5, the
    // spine shrinks to 0 and a sphere remains.
    const float halfHeight = glm::max(detail::Measure(height) * axes[axis] * 0.5f, scaledRadius);
    return {axis, scaledRadius, halfHeight - scaledRadius};
}

void CapsuleCollider::Spine(const Placement& placement, const Measures& measures, glm::vec3& a,
                            glm::vec3& b) const {
    glm::vec3 half(0.0f);
    half[measures.axis] = measures.halfSpine;
    const glm::vec3 middle = placement.scale * center;
    a = placement.ToWorld(middle - half);
    b = placement.ToWorld(middle + half);
}

Collider::ShapeKey CapsuleCollider::CurrentKey() const {
    ShapeKey key;
    key.values = {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0.0f, 0.0f};
    return key;
}

detail::BuiltShape CapsuleCollider::BuildShape(const glm::vec3& scale, bool) const {
    // Reported here and not in Measure, which also runs for every bounds and nearest point query.
    if (direction < 0 || direction > 2)
        Log::Error("A capsule's direction is 0 (x), 1 (y) or 2 (z), not {} (object {}); it runs along y",
                   direction, Name());
    const Measures measures = Measure(scale);
    // Bullet takes the length between the cap centres, not the full height.
    const float spine = measures.halfSpine * 2.0f;
    switch (measures.axis) {
        case 0:
            return {std::make_unique<btCapsuleShapeX>(measures.radius, spine), nullptr};
        case 2:
            return {std::make_unique<btCapsuleShapeZ>(measures.radius, spine), nullptr};
        default:
            return {std::make_unique<btCapsuleShape>(measures.radius, spine), nullptr};
    }
}

engine::Bounds CapsuleCollider::ComputeBounds(const Placement& placement) const {
    const Measures measures = Measure(placement.scale);
    glm::vec3 a;
    glm::vec3 b;
    Spine(placement, measures, a, b);
    // The ends can lie either way round once turned, so the minimum and maximum are taken per axis
    // before widening by the radius.
    return engine::Bounds::FromMinMax(glm::min(a, b) - measures.radius, glm::max(a, b) + measures.radius);
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
    const Placement placement = CurrentPlacement();
    const Measures measures = Measure(placement.scale);
    glm::vec3 a;
    glm::vec3 b;
    Spine(placement, measures, a, b);
    return detail::ClosestOnSphere(detail::ClosestOnSegment(a, b, point), measures.radius, point);
}

}  // namespace engine
