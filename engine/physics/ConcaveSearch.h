#pragma once

// Engine-internal: the nearest point of a fixed triangle shape (a mesh, a heightfield), for the
// colliders' ClosestPoint. Only .cpp files under engine/physics include this header.

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/physics/BulletBridge.h"

namespace engine::detail {

// The point of triangle abc nearest to p, by the regions of the triangle's vertices, edges and face.
inline glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                   const glm::vec3& c) {
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (sum == 0.0f) return a;  // a degenerate triangle: its first corner stands for it
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// The nearest point among the triangles handed to it.
class NearestTriangle : public btTriangleCallback {
public:
    explicit NearestTriangle(const glm::vec3& point) : point(point) {}

    void processTriangle(btVector3* corners, int, int) override {
        glm::vec3 candidate =
            ClosestOnTriangle(point, FromBt(corners[0]), FromBt(corners[1]), FromBt(corners[2]));
        glm::vec3 offset = candidate - point;
        float distanceSquared = glm::dot(offset, offset);
        if (distanceSquared < bestSquared) {
            bestSquared = distanceSquared;
            best = candidate;
        }
    }

    glm::vec3 point;
    glm::vec3 best{0.0f};
    float bestSquared = std::numeric_limits<float>::infinity();
};

// The point of the shape's triangles nearest to a point in the shape's own frame; false when the shape
// has no triangles.
inline bool NearestOnConcave(const btConcaveShape& shape, const glm::vec3& local, glm::vec3& nearestPoint) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const engine::Bounds box = engine::Bounds::FromMinMax(FromBt(min), FromBt(max));
    // Only triangles whose boxes reach within the search distance are looked at. The nearest of those
    // is the nearest of all once it lies within that distance; otherwise its distance is the next one.
    float reach = std::sqrt(box.SqrDistance(local)) + 1e-3f;
    const float everything = reach + glm::length(box.Size()) + 1.0f;
    NearestTriangle nearest(local);
    while (true) {
        nearest.bestSquared = std::numeric_limits<float>::infinity();
        shape.processAllTriangles(&nearest, ToBt(local - glm::vec3(reach)), ToBt(local + glm::vec3(reach)));
        if (nearest.bestSquared <= reach * reach || reach >= everything) break;
        reach = std::isfinite(nearest.bestSquared) ? std::sqrt(nearest.bestSquared) + 1e-3f : reach * 2.0f;
        reach = std::min(reach, everything);
    }
    if (!std::isfinite(nearest.bestSquared)) return false;
    nearestPoint = nearest.best;
    return true;
}

}  // namespace engine::detail
