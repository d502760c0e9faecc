/*
 * Answers ray, sphere-sweep and overlap questions against one world's Bullet objects and turns the
 * answers into colliders and hits. Each public query brings the native world up to date, then
 * hands over to a Collect method, which checks its input, runs one Bullet test with a collector
 * and appends what the collector kept. Filtering happens twice: Admits refuses whole native
 * objects before the exact test, and AdmitsCollider decides for the single collider behind a hit.
 * The Collect methods do not sync, so whoever calls them directly has to do it first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

// The ray, sphere-sweep and overlap queries of one world. Each syncs the scene into the native world
// first (Physics::SyncTransforms), so it sees colliders where their objects are now.

namespace engine {

namespace detail {
namespace {

// Whether a query takes in a native object: never a trigger, only masked layers (a body: when any of
// its colliders is on one; each hit is checked again for its own collider).
bool Admits(const btBroadphaseProxy* proxy, LayerMask layerMask) {
    // The layers of a body's tag are the union over its colliders, so a body with colliders on
    // layers 2 and 5 passes a mask for 5 alone. The collector then drops hits on the layer 2
    // collider. An object without a tag is refused.
    const NativeTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return tag && !tag->trigger && (tag->layers & layerMask.bits);
}

bool AdmitsCollider(const Collider* collider, LayerMask layerMask) {
    return collider && !collider->isTrigger && layerMask.Contains(collider->GetGameObject().Layer());
}

glm::vec3 UnitOrZero(const glm::vec3& value) {
    float lengthSquared = glm::dot(value, value);
    return lengthSquared > 0.0f ? value / std::sqrt(lengthSquared) : value;
}

bool IsFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

struct Found {
    Collider* collider;
    float fraction;
    glm::vec3 normal;
    glm::vec3 point;
};

// Keeps the nearest hit of each collider, or the nearest hit of all.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const glm::vec3& direction, LayerMask layerMask, bool nearestOnly)
        : direction(direction), layerMask(layerMask), nearestOnly(nearestOnly) {
        // The unflipped normal shows which side of a triangle the ray met; with that flag off,
        // Bullet turns it towards the ray and AcceptRayHit could not tell front from back.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest |
                  btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, layerMask); }

    // The return value tells Bullet how far the ray still matters. A refusal returns the fraction
    // unchanged, so a refused collider does not hide what lies behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        Collider* collider =
            ColliderOf(object, result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        if (!AdmitsCollider(collider, layerMask)) return m_closestHitFraction;
        glm::vec3 normal =
            FromBt(normalInWorldSpace ? result.m_hitNormalLocal
                                      : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        if (!collider || !ColliderAccess::AcceptRayHit(*collider, direction, normal))
            return m_closestHitFraction;
        float fraction = result.m_hitFraction;
        Keep(collider, fraction, UnitOrZero(normal));
        m_collisionObject = object;
        // With all hits wanted the limit stays where it was, so colliders farther along are still
        // reported. For the nearest hit it shrinks: after one at 0.3, Bullet can skip whatever
        // starts beyond 0.3.
        if (!nearestOnly) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        return fraction;
    }

    std::vector<Found> found;

private:
    // One collider can be hit several times, for example a mesh in several triangles. Hits at 0.6
    // and then 0.4 on it leave one entry at 0.4. The point stays empty, because CollectRayHits
    // works it out from the fraction.
    void Keep(Collider* collider, float fraction, const glm::vec3& normal) {
        if (nearestOnly) {
            if (found.empty())
                found.push_back({collider, fraction, normal, {}});
            else if (fraction < found.front().fraction)
                found.front() = {collider, fraction, normal, {}};
            return;
        }
        for (auto& entry : found) {
            if (entry.collider != collider) continue;
            if (fraction < entry.fraction) entry = {collider, fraction, normal, {}};
            return;
        }
        found.push_back({collider, fraction, normal, {}});
    }

    glm::vec3 direction;
    LayerMask layerMask;
    bool nearestOnly;
};

// Keeps the first thing a swept shape runs into, leaving out what it overlaps where it starts.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(LayerMask layerMask) : layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, layerMask); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A fraction of zero means the shape already touches this object at the start; returning
        // the old limit lets the sweep go on to the next one.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const btCollisionObject* object = result.m_hitCollisionObject;
        Collider* collider =
            ColliderOf(object, result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        if (!AdmitsCollider(collider, layerMask) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        glm::vec3 normal =
            FromBt(normalInWorldSpace ? result.m_hitNormalLocal
                                      : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        hit = Found{collider, result.m_hitFraction, UnitOrZero(normal), FromBt(result.m_hitPointLocal)};
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    std::optional<Found> hit;

private:
    LayerMask layerMask;
};

// Every collider that a probe shape touches or overlaps, once each.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, LayerMask layerMask, std::vector<Collider*>& found)
        : probe(&probe), layerMask(layerMask), found(&found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, layerMask); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance is a gap: Bullet may report points for shapes that are close but
        // apart. Zero counts as touching.
        if (point.getDistance() > 0.0f) return 0.0f;
        // Bullet may pass the probe as either side, so the other object and its index are picked
        // by comparing with the probe.
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = ColliderOf(other, probeIsA ? indexB : indexA);
        // A pair can give several contact points, and a body's compound several colliders. The
        // search also covers what the caller's list held before, so nothing is appended twice.
        if (AdmitsCollider(collider, layerMask) &&
            std::find(found->begin(), found->end(), collider) == found->end())
            found->push_back(collider);
        return 0.0f;
    }

private:
    const btCollisionObject* probe;
    LayerMask layerMask;
    std::vector<Collider*>* found;
};

}  // namespace
}  // namespace detail

// Measures from the origin to the farthest corner of the box around everything, which holds for
// whatever direction the ray takes. With a box from -10 to 10 on each axis and the origin at (20,
// 0, 0), the farthest offsets are (30, 10, 10), about 33.2 long, so the result is about 34.2. An
// empty world gives 0, which makes CollectRayHits stop.
float PhysicsWorld::Reach(const glm::vec3& origin) const {
    if (native->world->getNumCollisionObjects() == 0) return 0.0f;
    btVector3 min;
    btVector3 max;
    native->broadphase.getBroadphaseAabb(min, max);
    glm::vec3 low = detail::FromBt(min) - origin;
    glm::vec3 high = detail::FromBt(max) - origin;
    glm::vec3 farthest = glm::max(glm::abs(low), glm::abs(high));
    // A world unit beyond the farthest corner, so a ray ending there still crosses every box.
    return glm::length(farthest) + 1.0f;
}

void PhysicsWorld::CollectRayHits(const Ray& ray, float maxDistance, LayerMask layerMask, bool nearestOnly,
                                  std::vector<RaycastHit>& hits) {
    const glm::vec3 origin = ray.Origin();
    const glm::vec3 direction = ray.Direction();
    if (!(maxDistance > 0.0f) || glm::dot(direction, direction) == 0.0f || !detail::IsFinite(origin)) return;
    // The native ray needs an end; one past everything keeps the hit fractions precise.
    const float length = std::min(maxDistance, Reach(origin));
    if (!(length > 0.0f)) return;
    detail::RayCollector collector(direction, layerMask, nearestOnly);
    native->world->rayTest(detail::ToBt(origin), detail::ToBt(origin + direction * length), collector);
    for (const auto& found : collector.found) {
        // The fraction counts along the shortened ray, so it is scaled by length and not by
        // maxDistance: 0.2 on a ray of 50 is a distance of 10.
        float distance = found.fraction * length;
        hits.push_back(
            {origin + direction * distance, found.normal, distance, Ref<Collider>(found.collider)});
    }
}

void PhysicsWorld::CollectSphereHit(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                                    std::vector<RaycastHit>& hits) {
    const glm::vec3 origin = ray.Origin();
    const glm::vec3 direction = ray.Direction();
    // The empty world needs its own check here: Reach gives 0 for it, but adding the radius could
    // still leave a length above 0. A radius of 0 is allowed; a negative or NaN one is not.
    if (!(maxDistance > 0.0f) || !(radius >= 0.0f) || glm::dot(direction, direction) == 0.0f ||
        !detail::IsFinite(origin) || native->world->getNumCollisionObjects() == 0)
        return;
    const float length = std::min(maxDistance, Reach(origin) + radius);
    if (!(length > 0.0f)) return;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), detail::ToBt(origin + direction * length));
    detail::SweepCollector collector(layerMask);
    native->world->convexSweepTest(&sphere, from, to, collector);
    if (!collector.hit) return;
    const auto& found = *collector.hit;
    // The distance is how far the sphere's centre travelled, while the point lies on the surface
    // it touched, so the point is not origin plus direction times distance.
    hits.push_back({found.point, found.normal, found.fraction * length, Ref<Collider>(found.collider)});
}

void PhysicsWorld::CollectOverlaps(const glm::vec3& center, float radius, LayerMask layerMask,
                                   std::vector<Collider*>& found) {
    if (!(radius >= 0.0f) || !detail::IsFinite(center) || colliders.empty()) return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    detail::OverlapCollector collector(probe, layerMask, found);
    native->world->contactTest(&probe, collector);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    Physics::SyncTransforms();
    std::vector<RaycastHit> hits;
    CollectRayHits(ray, maxDistance, layerMask, true, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    Physics::SyncTransforms();
    std::vector<RaycastHit> hits;
    CollectRayHits(ray, maxDistance, layerMask, false, hits);
    // Bullet reports hits in no order of distance. Colliders at the same distance keep the order
    // in which they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              LayerMask layerMask) {
    Physics::SyncTransforms();
    std::vector<RaycastHit> hits;
    CollectSphereHit(ray, radius, maxDistance, layerMask, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask layerMask) {
    Physics::SyncTransforms();
    std::vector<Collider*> found;
    CollectOverlaps(center, radius, layerMask, found);
    return found;
}

}  // namespace engine
