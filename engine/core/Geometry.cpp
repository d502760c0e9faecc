/*
 * Builds rays and planes whose directions are unit length or exactly zero, and intersects them.
 * Rect maps between points and normalized coordinates through clamped interpolation, so
 * out-of-range input lands on an edge.
 */
#include "engine/core/Geometry.h"

#include "engine/core/MathUtil.h"

namespace engine {

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : origin(origin) {
    SetDirection(direction);
}

void Ray::SetDirection(const glm::vec3& value) {
    direction = SafeNormalize(value);
}

Plane::Plane(const glm::vec3& normal, float distance) : normal(SafeNormalize(normal)), distance(distance) {}

Plane::Plane(const glm::vec3& normal, const glm::vec3& pointOnPlane)
    : normal(SafeNormalize(normal)), distance(-glm::dot(this->normal, pointOnPlane)) {}

Plane::Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
    : normal(SafeNormalize(glm::cross(b - a, c - a))), distance(-glm::dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float approach = glm::dot(ray.Direction(), normal);
    if (Approximately(approach, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto y = 0: -5 / -1 = 5.
    enter = -GetDistanceToPoint(ray.Origin()) / approach;
    return enter >= 0.0f;
}

glm::vec2 Rect::NormalizedToPoint(const Rect& rect, const glm::vec2& normalized) {
    return {Lerp(rect.XMin(), rect.XMax(), normalized.x), Lerp(rect.YMin(), rect.YMax(), normalized.y)};
}

glm::vec2 Rect::PointToNormalized(const Rect& rect, const glm::vec2& point) {
    return {InverseLerp(rect.XMin(), rect.XMax(), point.x), InverseLerp(rect.YMin(), rect.YMax(), point.y)};
}

}  // namespace engine
