#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {
namespace {

bool LayersMeet(std::uint32_t a, std::uint32_t b) {
    for (std::uint32_t rest = a; rest; rest &= rest - 1)
        if (Physics::GetLayerCollisionMask(std::countr_zero(rest)).bits & b) return true;
    return false;
}

// Decides which pairs of collision objects the native world tracks: only those that can push each
// other or be reported. Two static shapes never act on each other, and thousands of them side by side
// would fill the pair cache for nothing.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const NativeTag* tagA = TagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const NativeTag* tagB = TagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!tagA || !tagB) return false;
        if (tagA->body && tagA->body == tagB->body) return false;  // a body and the triggers it carries
        if (!LayersMeet(tagA->layers, tagB->layers)) return false;
        if (tagA->trigger || tagB->trigger) return tagA->body || tagB->body;
        return tagA->dynamic || tagB->dynamic;
    }
};

// Whether a query takes in a native object: never a trigger, only masked layers (a body: when any of
// its colliders is on one; each hit is checked again for its own collider).
bool Admits(const btBroadphaseProxy* proxy, LayerMask layerMask) {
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
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest |
                  btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, layerMask); }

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
        if (point.getDistance() > 0.0f) return 0.0f;
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = ColliderOf(other, probeIsA ? indexB : indexA);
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

PhysicsWorldNative::PhysicsWorldNative() : pairFilter(std::make_unique<LayerPairFilter>()) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Colliders refresh their own boxes when they move; only bodies the solver moves need it per step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Seconds a body must stay below its sleeping speeds before it sleeps; the library's 2 s leaves
    // items that have come to rest awake (and drawn as moving) for too long.
    gDeactivationTime = 0.5f;
}

PhysicsWorldNative::~PhysicsWorldNative() = default;

}  // namespace detail

PhysicsWorld::PhysicsWorld(Scene scene)
    : scene(scene), native(std::make_unique<detail::PhysicsWorldNative>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody* body : bodies) {
        RemoveFromSimulation(*body);
        body->world = nullptr;
    }
    bodies.clear();
    for (Collider* collider : colliders) {
        RemoveFromSimulation(*collider);
        auto& state = detail::ColliderAccess::Native(*collider);
        state.inCompound = false;
        state.attached = nullptr;
        collider->world = nullptr;
    }
    colliders.clear();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return detail::FromBt(native->world->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    native->world->setGravity(detail::ToBt(value));
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        if (state.gravity) state.body->setGravity(detail::ToBt(value));
    }
}

namespace {

bool FiniteMatrix(const glm::mat4& matrix) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (!std::isfinite(matrix[column][row])) return false;
    return true;
}

glm::mat4 LocalMatrix(const Transform& transform) {
    return glm::translate(glm::mat4(1.0f), transform.LocalPosition()) *
           glm::mat4_cast(transform.LocalRotation()) * glm::scale(glm::mat4(1.0f), transform.LocalScale());
}

// The placements between a body's object and one of its colliders, multiplied out. Recomputed from the
// same local values it comes out bit for bit the same, so comparing it tells whether the collider moved
// on the body, which the body's own motion never does.
glm::mat4 ChainBelow(const Transform& from, const Transform& body) {
    glm::mat4 chain(1.0f);
    for (const Transform* at = &from; at && at != &body; at = at->Parent()) chain = LocalMatrix(*at) * chain;
    return chain;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Rigidbody* PhysicsWorld::FindAttached(const Collider& collider) const {
    for (const Transform* at = &collider.GetTransform(); at; at = at->Parent())
        for (const auto& component : at->Owner().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->world == this)
                return body;
    return nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    membershipChanged = true;
    if (collider.world == this) return;
    if (collider.world) collider.world->Remove(collider);
    collider.world = this;
    collider.worldSlot = colliders.size();
    colliders.push_back(&collider);
    auto& state = detail::ColliderAccess::Native(collider);
    state.bodyEpoch = ~0ull;
    state.attached = nullptr;
    collider.synced.valid = false;
    SyncCollider(collider);
    if (state.attached) SyncBody(*state.attached);
}

void PhysicsWorld::Remove(Collider& collider) {
    membershipChanged = true;
    if (collider.world != this) return;
    RemoveFromSimulation(collider);
    LeaveCompound(collider);
    ForgetPairs(collider);
    detail::ColliderAccess::Native(collider).attached = nullptr;
    std::size_t slot = collider.worldSlot;
    if (slot + 1 != colliders.size()) {
        colliders[slot] = colliders.back();
        colliders[slot]->worldSlot = slot;
    }
    colliders.pop_back();
    collider.world = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    membershipChanged = true;
    if (body.world == this) return;
    if (body.world) body.world->Remove(body);
    body.world = this;
    body.worldSlot = bodies.size();
    bodies.push_back(&body);
    ++bodyEpoch;
    auto& state = detail::BodyAccess::Native(body);
    state.shapeDirty = true;
    state.syncedMatrix = glm::mat4(0.0f);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    membershipChanged = true;
    if (body.world != this) return;
    RemoveFromSimulation(body);
    auto& state = detail::BodyAccess::Native(body);
    for (Collider* child : state.children) detail::ColliderAccess::Native(*child).inCompound = false;
    state.children.clear();
    state.childChains.clear();
    state.body->setCollisionShape(&state.empty);
    state.shapeDirty = true;
    // Its triggers ride on nothing now; their objects are filed again at the next sync.
    for (Collider* collider : colliders) {
        auto& colliderState = detail::ColliderAccess::Native(*collider);
        if (colliderState.attached != &body) continue;
        RemoveFromSimulation(*collider);
        colliderState.attached = nullptr;
        colliderState.bodyEpoch = ~0ull;
        collider->synced.valid = false;
    }
    ++bodyEpoch;
    std::size_t slot = body.worldSlot;
    if (slot + 1 != bodies.size()) {
        bodies[slot] = bodies.back();
        bodies[slot]->worldSlot = slot;
    }
    bodies.pop_back();
    body.world = nullptr;
}

void PhysicsWorld::LeaveCompound(const Collider& collider) {
    membershipChanged = true;
    auto& state = detail::ColliderAccess::Native(collider);
    if (!state.inCompound) return;
    state.inCompound = false;
    if (!state.attached) return;
    auto& body = detail::BodyAccess::Native(*state.attached);
    auto it = std::find(body.children.begin(), body.children.end(), &collider);
    if (it != body.children.end()) body.children.erase(it);
    // The compound still points at the shape, which may go away before the next rebuild.
    RemoveFromSimulation(*state.attached);
    body.body->setCollisionShape(&body.empty);
    body.shapeDirty = true;
}

bool PhysicsWorld::SyncCollider(const Collider& collider, bool checkShape) {
    auto& state = detail::ColliderAccess::Native(collider);
    auto& synced = collider.synced;
    const Transform& transform = collider.GetTransform();
    const std::uint32_t revision = transform.WorldRevision();
    const bool moved = revision != state.revision || !synced.valid;
    if (!moved && !checkShape && state.bodyEpoch == bodyEpoch &&
        collider.GetGameObject().Layer() == synced.layer && collider.isTrigger == synced.trigger)
        return false;
    bool changed = false;

    if (moved || state.bodyEpoch != bodyEpoch) {
        Rigidbody* body = FindAttached(collider);
        state.bodyEpoch = bodyEpoch;
        if (body != state.attached) {
            RemoveFromSimulation(collider);
            LeaveCompound(collider);
            state.attached = body;
            changed = true;
        }
    }
    const bool wantsCompound = state.attached && !collider.isTrigger;
    if (!wantsCompound && state.inCompound) {
        LeaveCompound(collider);
        changed = true;
    }

    const glm::vec3 scale = moved ? transform.LossyScale() : state.scale;
    if (collider.ShapeOutdated(scale)) {
        RemoveFromSimulation(collider);
        if (state.inCompound) LeaveCompound(collider);
        collider.RebuildShape(scale);
        if (state.built.shape && glm::all(glm::equal(collider.Bounds().extents, glm::vec3(0.0f)))) {
            if (!state.badSizeLogged)
                Log::Error("The collider of {} has no size; it stays out of the simulation until it has one",
                           collider.Name());
            state.badSizeLogged = true;
            state.built = {};
            state.object.setCollisionShape(nullptr);
        } else if (state.built.shape) {
            state.badSizeLogged = false;
        }
        changed = true;
    }
    state.revision = revision;

    if (wantsCompound) {
        RemoveFromSimulation(collider);
        if (!state.inCompound && state.built.shape) {
            auto& body = detail::BodyAccess::Native(*state.attached);
            body.children.push_back(const_cast<Collider*>(&collider));
            RemoveFromSimulation(*state.attached);
            body.body->setCollisionShape(&body.empty);
            body.shapeDirty = true;
            state.inCompound = true;
        }
        synced.trigger = collider.isTrigger;
        synced.layer = collider.GetGameObject().Layer();
        return changed;
    }

    // A collider of its own: static, or a trigger (riding on its body when it has one).
    const int layer = collider.GetGameObject().Layer();
    detail::NativeTag tag;
    tag.collider = const_cast<Collider*>(&collider);
    tag.body = state.attached ? &detail::BodyAccess::Native(*state.attached) : nullptr;
    tag.trigger = collider.isTrigger;
    tag.layers = detail::LayerGroup(layer);
    const bool tagChanged = tag.body != state.tag.body || tag.trigger != state.tag.trigger;
    if (tagChanged) {
        // The pair filter read the old roles; leaving and re-entering asks it again.
        RemoveFromSimulation(collider);
        state.tag = tag;
        int flags = state.object.getCollisionFlags() &
                    ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
        if (tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= tag.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        state.object.setCollisionFlags(flags);
        // A trigger keeps testing against resting bodies; a static shape rests, as nothing moves it.
        state.object.forceActivationState(tag.trigger || tag.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        changed = true;
    }
    state.tag.layers = tag.layers;
    if (moved || changed) {
        const Collider::Placement placement = collider.CurrentPlacement();
        state.object.setWorldTransform(btTransform(
            detail::ToBt(placement.rotation),
            detail::ToBt(
                placement.ToWorld(placement.scale * detail::ColliderAccess::LocalCenter(collider)))));
    }
    if (moved || changed || layer != synced.layer || collider.isTrigger != synced.trigger ||
        !state.inSimulation) {
        synced.layer = layer;
        synced.trigger = collider.isTrigger;
        UpdateInSimulation(collider);
        return true;
    }
    return changed;
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    auto& state = detail::BodyAccess::Native(body);
    const Transform& transform = body.GetTransform();
    const glm::mat4& matrix = transform.LocalToWorldMatrix();

    const bool massOk = std::isfinite(body.mass) && body.mass > 0.0f;
    if (!massOk && !state.badMassLogged)
        Log::Error(
            "The body of {} has a mass of {}; it needs more than 0 and stays out of the simulation until "
            "then",
            body.Name(), body.mass);
    state.badMassLogged = !massOk;
    const bool poseOk = FiniteMatrix(matrix);
    if (!poseOk && !state.badPoseLogged)
        Log::Error(
            "The body of {} is placed at a position that is not a number; it stays out of the simulation "
            "until it is placed again",
            body.Name());
    state.badPoseLogged = !poseOk;
    if (!massOk || !poseOk) {
        RemoveFromSimulation(body);
        return;
    }

    for (std::size_t i = 0; i < state.children.size() && !state.shapeDirty; ++i)
        if (!SameBits(ChainBelow(state.children[i]->GetTransform(), transform), state.childChains[i]))
            state.shapeDirty = true;

    if (state.shapeDirty || body.isKinematic != state.kinematic || body.mass != state.mass ||
        transform.Owner().Layer() != state.layer) {
        RemoveFromSimulation(body);
        RebuildCompound(body);
    }

    const glm::vec3 linear(body.freezePositionX ? 0.0f : 1.0f, body.freezePositionY ? 0.0f : 1.0f,
                           body.freezePositionZ ? 0.0f : 1.0f);
    const glm::vec3 angular(body.freezeRotationX ? 0.0f : 1.0f, body.freezeRotationY ? 0.0f : 1.0f,
                            body.freezeRotationZ ? 0.0f : 1.0f);
    if (linear != state.linearFactor) {
        state.body->setLinearFactor(detail::ToBt(linear));
        state.linearFactor = linear;
    }
    if (angular != state.angularFactor) {
        state.body->setAngularFactor(detail::ToBt(angular));
        state.angularFactor = angular;
    }

    const bool wasOut = !state.inSimulation;
    if (wasOut || !SameBits(matrix, state.syncedMatrix)) {
        const glm::quat rotation = transform.Rotation();
        const btTransform pose(detail::ToBt(rotation),
                               detail::ToBt(transform.Position() + rotation * state.centerOffset));
        state.body->setWorldTransform(pose);
        // A kinematic body keeps its last pose here, so the step sees how far it went; anything else
        // (and a kinematic body coming in) is put there outright.
        if (!state.kinematic || wasOut) {
            state.body->setInterpolationWorldTransform(pose);
            if (!state.kinematic) state.body->activate(true);
        }
        state.syncedMatrix = matrix;
    }
    if (wasOut) {
        native->world->addRigidBody(state.body.get(), detail::LayerGroup(state.layer),
                                    btBroadphaseProxy::AllFilter);
        state.inSimulation = true;
        state.gravity = !body.useGravity;  // so the gravity below is handed over afresh
    }
    if (body.useGravity != state.gravity) {
        state.body->setGravity(body.useGravity ? native->world->getGravity() : btVector3(0, 0, 0));
        state.gravity = body.useGravity;
    }
}

void PhysicsWorld::RebuildCompound(Rigidbody& body) {
    auto& state = detail::BodyAccess::Native(body);
    const Transform& transform = body.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const glm::quat toBody = glm::conjugate(rotation);

    struct Child {
        glm::vec3 position;
        glm::quat rotation;
        float weight;
    };
    std::vector<Child> placed;
    glm::vec3 weighted(0.0f);
    float total = 0.0f;
    std::uint32_t layers = detail::LayerGroup(transform.Owner().Layer());
    for (Collider* child : state.children) {
        const Collider::Placement placement = child->CurrentPlacement();
        const glm::vec3 centre =
            placement.ToWorld(placement.scale * detail::ColliderAccess::LocalCenter(*child));
        const glm::vec3 size = child->Bounds().extents * 2.0f;
        // Volume by the box around the shape: enough to put the centre of mass among several shapes.
        const float weight = std::max(size.x * size.y * size.z, 1e-6f);
        placed.push_back({toBody * (centre - position), toBody * placement.rotation, weight});
        weighted += placed.back().position * weight;
        total += weight;
        layers |= detail::LayerGroup(child->GetGameObject().Layer());
    }
    state.centerOffset = total > 0.0f ? weighted / total : glm::vec3(0.0f);

    state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.children.size()));
    state.childChains.clear();
    for (std::size_t i = 0; i < state.children.size(); ++i) {
        auto& childState = detail::ColliderAccess::Native(*state.children[i]);
        state.compound->addChildShape(btTransform(detail::ToBt(placed[i].rotation),
                                                  detail::ToBt(placed[i].position - state.centerOffset)),
                                      childState.built.shape.get());
        state.childChains.push_back(ChainBelow(state.children[i]->GetTransform(), transform));
    }
    btCollisionShape* shape = state.children.empty() ? static_cast<btCollisionShape*>(&state.empty)
                                                     : static_cast<btCollisionShape*>(state.compound.get());
    state.body->setCollisionShape(shape);

    const float mass = body.mass;
    btVector3 inertia(0, 0, 0);
    if (!body.isKinematic) {
        if (state.children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball half a metre across
        else
            state.compound->calculateLocalInertia(mass, inertia);
    }
    int flags = state.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic) {
        state.body->setMassProps(0.0f, btVector3(0, 0, 0));
        state.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        state.body->forceActivationState(DISABLE_DEACTIVATION);
        state.body->setLinearVelocity(btVector3(0, 0, 0));
        state.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        state.body->setCollisionFlags(flags);
        state.body->setMassProps(mass, inertia);
        if (state.body->getActivationState() == DISABLE_DEACTIVATION)
            state.body->forceActivationState(ACTIVE_TAG);
        state.body->activate(true);
    }
    state.body->updateInertiaTensor();
    state.tag.body = &state;
    state.tag.dynamic = !body.isKinematic;
    state.tag.layers = layers;
    state.mass = mass;
    state.kinematic = body.isKinematic;
    state.layer = transform.Owner().Layer();
    state.shapeDirty = false;
    state.syncedMatrix = glm::mat4(0.0f);  // placed again by the sync
    state.gravity = !body.useGravity;
}

void PhysicsWorld::UpdateInSimulation(const Collider& collider) {
    detail::ColliderNative& state = detail::ColliderAccess::Native(collider);
    if (!state.built.shape || state.inCompound) {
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

void PhysicsWorld::RemoveFromSimulation(Rigidbody& body) {
    auto& state = detail::BodyAccess::Native(body);
    if (!state.inSimulation) return;
    native->world->removeRigidBody(state.body.get());
    state.inSimulation = false;
}

void PhysicsWorld::ForgetPairs(const Collider& collider) {
    const std::uint64_t id = collider.InstanceId();
    std::erase_if(touching, [id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
}

void PhysicsWorld::RefilterPairs() {
    membershipChanged = true;
    // Leaving and re-entering makes an object's pairs again, through the filter as it is now.
    for (Collider* collider : colliders) {
        if (!detail::ColliderAccess::Native(*collider).inSimulation) continue;
        RemoveFromSimulation(*collider);
        UpdateInSimulation(*collider);
    }
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        if (!state.inSimulation) continue;
        RemoveFromSimulation(*body);
        native->world->addRigidBody(state.body.get(), detail::LayerGroup(state.layer),
                                    btBroadphaseProxy::AllFilter);
        state.inSimulation = true;
        state.gravity = !body->useGravity;
        SyncBody(*body);
    }
}

void PhysicsWorld::SyncColliders(std::vector<Collider*>& movedAway, std::vector<Rigidbody*>& bodiesMovedAway,
                                 bool full) {
    const std::uint64_t epoch = Transform::ChangeEpoch();
    const std::uint64_t edits = detail::colliderEdits;
    const bool shapesMayDiffer = full || membershipChanged || edits != syncedColliderEdits;
    if (!shapesMayDiffer && epoch == syncedTransformEpoch) return;
    syncedTransformEpoch = epoch;
    syncedColliderEdits = edits;
    membershipChanged = false;
    const int handle = scene.Handle();
    for (Rigidbody* body : bodies)
        if (body->GetGameObject().GetScene().Handle() != handle) bodiesMovedAway.push_back(body);
    for (Collider* collider : colliders) {
        if (collider->GetGameObject().GetScene().Handle() != handle)
            movedAway.push_back(collider);
        else
            SyncCollider(*collider, shapesMayDiffer);
    }
    for (Rigidbody* body : bodies)
        if (body->GetGameObject().GetScene().Handle() == handle) SyncBody(*body);
}

void PhysicsWorld::Simulate(double seconds) {
    const float dt = static_cast<float>(seconds);
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        const glm::vec3 force = state.force;
        const glm::vec3 torque = state.torque;
        state.force = glm::vec3(0.0f);
        state.torque = glm::vec3(0.0f);
        if (!state.inSimulation || state.kinematic) continue;
        btRigidBody& native = *state.body;
        // Games' drag: every point of the body slows alike, turning slows by the angular drag on top.
        const float keep = std::max(0.0f, 1.0f - body->drag * dt);
        const float keepTurning = keep * std::max(0.0f, 1.0f - body->angularDrag * dt);
        if (keep != 1.0f) native.setLinearVelocity(native.getLinearVelocity() * keep);
        if (keepTurning != 1.0f) native.setAngularVelocity(native.getAngularVelocity() * keepTurning);
        if (force != glm::vec3(0.0f) || torque != glm::vec3(0.0f)) {
            native.activate(true);
            native.applyCentralForce(detail::ToBt(force));
            native.applyTorque(detail::ToBt(torque));
        }
        state.linearBefore = detail::FromBt(native.getLinearVelocity());
        state.angularBefore = detail::FromBt(native.getAngularVelocity());
    }
    // No sub-steps: the engine's fixed step is the simulation step.
    native->world->stepSimulation(static_cast<btScalar>(seconds), 0);
    WritePosesBack();
    DeliverContacts();
    SteppedAction.Invoke(*this);
}

void PhysicsWorld::WritePosesBack() {
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        if (!state.inSimulation || state.kinematic || !state.body->isActive()) continue;
        const btTransform& pose = state.body->getWorldTransform();
        const glm::quat rotation = glm::normalize(detail::FromBt(pose.getRotation()));
        const glm::vec3 position = detail::FromBt(pose.getOrigin()) - rotation * state.centerOffset;
        Transform& transform = body->GetTransform();
        transform.SetPositionAndRotation(position, rotation);
        state.syncedMatrix = transform.LocalToWorldMatrix();
    }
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
