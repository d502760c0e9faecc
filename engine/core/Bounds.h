#pragma once

#include "engine/core/Geometry.h"

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box; extents are half the size along each axis.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    // Takes the full size, not the extents.
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 Size() const { return extents * 2.0f; }
    void SetSize(const glm::vec3& size) { extents = size * 0.5f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);

    // Grows the box just enough to include the point or the other box.
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    // Adds amount to the size (so amount / 2 to each face).
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }
    void Expand(const glm::vec3& amount) { extents += amount * 0.5f; }

    // Points on the surface are inside.
    bool Contains(const glm::vec3& point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Squared distance to the nearest point of the box; 0 inside.
    float SqrDistance(const glm::vec3& point) const;
    // Distance along the ray to where it enters the box; 0 when the ray starts inside or misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
