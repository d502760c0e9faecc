#include "physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "core/GameObject.h"
#include "physics/BulletBridge.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace engine {

namespace detail {
namespace {

int LayerOfGroup(int group) {
    return std::countr_zero(static_cast<std::uint32_t>(group));
}

// Decides which pairs of collision objects the native world tracks for contacts.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        // Two shapes that no solver moves never act on each other, and thousands of them side by side
        // would fill the pair cache for nothing.
        if (objectA->isStaticObject() && objectB->isStaticObject()) return false;
        return !Physics::GetIgnoreLayerCollision(LayerOfGroup(a->m_collisionFilterGroup),
                                                 LayerOfGroup(b->m_collisionFilterGroup));
    }
};

// Whether a query takes in the collider behind a native object: never a trigger, only masked layers.
bool Admits(const btBroadphaseProxy* proxy, LayerMask layerMask) {
    const Collider* collider = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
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
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest |
                  btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, layerMask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        Collider* collider = ColliderOf(object);
        glm::vec3 normal =
            FromBt(normalInWorldSpace ? result.m_hitNormalLocal
                                      : object->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        if (!collider || !ColliderAccess::AcceptRayHit(*collider, direction, normal))
            return m_closestHitFraction;
        float fraction = result.m_hitFraction;
        Keep(collider, fraction, UnitOrZero(normal));
        m_collisionObject = object;
        if (!nearestOnly) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        return fraction;
    }

    std::vector<Found> found;

private:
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
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const btCollisionObject* object = result.m_hitCollisionObject;
        Collider* collider = ColliderOf(object);
        if (!collider || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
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

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = ColliderOf(other);
        if (collider && std::find(found->begin(), found->end(), collider) == found->end())
            found->push_back(collider);
        return 0.0f;
    }

private:
    const btCollisionObject* probe;
    LayerMask layerMask;
    std::vector<Collider*>* found;
};

}  // namespace

PhysicsWorldNative::PhysicsWorldNative() : pairFilter(std::make_unique<LayerPairFilter>()) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Colliders refresh their own boxes when they move; only bodies the solver moves need it per step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

PhysicsWorldNative::~PhysicsWorldNative() = default;

}  // namespace detail

PhysicsWorld::PhysicsWorld(Scene scene)
    : scene(scene), native(std::make_unique<detail::PhysicsWorldNative>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders) {
        RemoveFromSimulation(*collider);
        collider->world = nullptr;
    }
    colliders.clear();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return detail::FromBt(native->world->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    native->world->setGravity(detail::ToBt(value));
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this) return;
    if (collider.world) collider.world->Remove(collider);
    collider.world = this;
    collider.worldSlot = colliders.size();
    colliders.push_back(&collider);
    if (!collider.Sync()) UpdateInSimulation(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this) return;
    RemoveFromSimulation(collider);
    std::size_t slot = collider.worldSlot;
    if (slot + 1 != colliders.size()) {
        colliders[slot] = colliders.back();
        colliders[slot]->worldSlot = slot;
    }
    colliders.pop_back();
    collider.world = nullptr;
}

void PhysicsWorld::UpdateInSimulation(const Collider& collider) {
    detail::ColliderNative& state = detail::ColliderAccess::Native(collider);
    if (!state.built.shape) {
        RemoveFromSimulation(collider);
        return;
    }
    const int layer = collider.GetGameObject().Layer();
    if (!state.inSimulation) {
        native->world->addCollisionObject(&state.object, detail::LayerGroup(layer),
                                          btBroadphaseProxy::AllFilter);
        state.layer = layer;
        state.inSimulation = true;
        return;
    }
    if (layer != state.layer) {
        btBroadphaseProxy* proxy = state.object.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = detail::LayerGroup(layer);
        native->world->getPairCache()->cleanProxyFromPairs(proxy, &native->dispatcher);
        state.layer = layer;
    }
    native->world->updateSingleAabb(&state.object);
}

void PhysicsWorld::RemoveFromSimulation(const Collider& collider) {
    detail::ColliderNative& state = detail::ColliderAccess::Native(collider);
    if (!state.inSimulation) return;
    native->world->removeCollisionObject(&state.object);
    state.inSimulation = false;
}

void PhysicsWorld::RefilterPairs() {
    // Leaving and re-entering makes a collider's pairs again, through the filter as it is now.
    for (Collider* collider : colliders) {
        if (!detail::ColliderAccess::Native(*collider).inSimulation) continue;
        RemoveFromSimulation(*collider);
        UpdateInSimulation(*collider);
    }
}

void PhysicsWorld::SyncColliders(std::vector<Collider*>& movedAway) {
    const int handle = scene.Handle();
    for (Collider* collider : colliders) {
        if (collider->GetGameObject().GetScene().Handle() != handle)
            movedAway.push_back(collider);
        else
            collider->Sync();
    }
}

void PhysicsWorld::Simulate(double seconds) {
    // No sub-steps: the engine's fixed step is the simulation step.
    native->world->stepSimulation(static_cast<btScalar>(seconds), 0);
    SteppedAction.Invoke(*this);
}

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
        float distance = found.fraction * length;
        hits.push_back(
            {origin + direction * distance, found.normal, distance, Ref<Collider>(found.collider)});
    }
}

void PhysicsWorld::CollectSphereHit(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                                    std::vector<RaycastHit>& hits) {
    const glm::vec3 origin = ray.Origin();
    const glm::vec3 direction = ray.Direction();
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
