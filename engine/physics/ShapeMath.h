#pragma once

#include <glm/glm.hpp>

#include <cmath>

namespace engine::detail {

// A measure a designer typed, made safe for a shape: its size, with non-finite values as 0.
inline float Measure(float value) {
    return std::isfinite(value) ? std::abs(value) : 0.0f;
}
inline glm::vec3 Measure(const glm::vec3& value) {
    return {Measure(value.x), Measure(value.y), Measure(value.z)};
}

// The point of the solid sphere nearest to a point: the point itself when inside.
inline glm::vec3 ClosestOnSphere(const glm::vec3& center, float radius, const glm::vec3& point) {
    glm::vec3 offset = point - center;
    float distance = glm::length(offset);
    if (distance <= radius) return point;
    return center + offset * (radius / distance);
}

// The point of the segment a..b nearest to a point.
inline glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point) {
    glm::vec3 along = b - a;
    float lengthSquared = glm::dot(along, along);
    if (lengthSquared == 0.0f) return a;
    float t = glm::clamp(glm::dot(point - a, along) / lengthSquared, 0.0f, 1.0f);
    return a + along * t;
}

}  // namespace engine::detail
