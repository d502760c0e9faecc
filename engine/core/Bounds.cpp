/*
 * Implements box queries on a centre and half-size by converting to minimum and maximum corners
 * and back. Both growing functions go through SetMinMax, which stores the result. The tests use
 * inclusive comparisons, so a flat or point-sized box still works.
 */
#include "engine/core/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

// Expects min to be no greater than max on each axis; otherwise the extents turn negative and
// Contains fails for every point. Corners 0 and 4 give extent 2 and centre 2.
void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// A default box is a point at the origin, so growing one also takes in the origin; start from the
// first point instead.
void Bounds::Encapsulate(const glm::vec3& point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const {
    glm::vec3 min = Min();
    glm::vec3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    glm::vec3 min = Min();
    glm::vec3 max = Max();
    glm::vec3 otherMin = other.Min();
    glm::vec3 otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const {
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(const glm::vec3& point) const {
    glm::vec3 offset = point - ClosestPoint(point);
    return glm::dot(offset, offset);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    glm::vec3 min = Min();
    glm::vec3 max = Max();
    const glm::vec3& origin = ray.Origin();
    const glm::vec3& direction = ray.Direction();
    distance = 0.0f;
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    // Slab test, one axis at a time; an axis the ray runs parallel to only needs the origin inside it.
    for (int axis = 0; axis < 3; ++axis) {
        // Handled apart because dividing by zero gives infinities, and NaN when the origin lies
        // exactly on a face.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float inverse = 1.0f / direction[axis];
        float entry = (min[axis] - origin[axis]) * inverse;
        float leave = (max[axis] - origin[axis]) * inverse;
        // A negative direction meets the max face first, so the two are swapped.
        if (entry > leave) std::swap(entry, leave);
        // Starting from 0 rejects boxes behind the ray: a slab from 2 to 4 seen from 0 along -1
        // gives -4 to -2, and enter 0 exceeds exit -2.
        enter = std::max(enter, entry);
        exit = std::min(exit, leave);
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

}  // namespace engine
