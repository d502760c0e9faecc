/*
 * Keeps Bullet's copy of the scene in step with its colliders and rigid bodies. SyncColliders is
 * the regular pass: colliders come first, because SyncCollider decides which body each belongs to
 * and marks that body's compound as dirty, and SyncBody then rebuilds and places the bodies. A
 * solid collider under a body lives as a child of the body's compound; a static one or a trigger
 * has a native object of its own. Shapes are swapped only while the object is out of the native
 * world, and the inSimulation flags record what is in it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// How the native world follows the scene: colliders and bodies coming and going, moving, changing
// shape, layer or role, and the compounds of bodies rebuilt from their solid colliders.

namespace engine {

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
    // Each step puts the parent's matrix on the left, so the collider's own placement applies
    // first. A collider on the body's own object gives the identity.
    glm::mat4 chain(1.0f);
    for (const Transform* at = &from; at && at != &body; at = at->Parent()) chain = LocalMatrix(*at) * chain;
    return chain;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

const Transform& RootOf(const Transform& transform) {
    const Transform* at = &transform;
    while (at->Parent()) at = at->Parent();
    return *at;
}

}  // namespace

bool PhysicsWorld::AttachmentCurrent(const Collider& collider) const {
    const auto& state = detail::ColliderAccess::Native(collider);
    // A cheap test that spares the walk over components: bodyEpoch catches bodies that came or
    // went, the root and its TreeRevision catch changes of the hierarchy. The stored root is only
    // compared by address here, not followed.
    if (state.bodyEpoch != bodyEpoch || !collider.synced.valid) return false;
    const Transform& root = RootOf(collider.GetTransform());
    return &root == state.root && root.Owner().TreeRevision() == state.rootRevision;
}

bool PhysicsWorld::Reattach(const Collider& collider) {
    auto& state = detail::ColliderAccess::Native(collider);
    Rigidbody* body = FindAttached(collider);
    const Transform& root = RootOf(collider.GetTransform());
    state.bodyEpoch = bodyEpoch;
    state.root = &root;
    state.rootRevision = root.Owner().TreeRevision();
    if (body == state.attached) return false;
    // The old attachment has to be undone before the new one is stored, since LeaveCompound reads
    // state.attached to find the compound to leave.
    RemoveFromSimulation(collider);
    LeaveCompound(collider);
    state.attached = body;
    return true;
}

void PhysicsWorld::FollowBodySleep(const Collider& collider) {
    auto& state = detail::ColliderAccess::Native(collider);
    if (!state.tag.trigger || !state.tag.body) return;
    const bool awake = state.tag.body->body->isActive();
    if (awake == (state.object.getActivationState() != ISLAND_SLEEPING)) return;
    // Forced, because Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a waking
    // trigger could never be put to rest again.
    state.object.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

Rigidbody* PhysicsWorld::FindAttached(const Collider& collider) const {
    // The walk starts at the collider's own object, so with bodies on both parent and grandparent
    // the parent's wins. Bodies whose world is not this one are passed over, and the search goes
    // on upwards.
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
    // bodyEpoch counts up from 0 and does not reach this value, so the sync below is bound to look
    // for a body.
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
    // Fills the gap with the last collider: with five of them and slot 1 leaving, the one from
    // slot 4 moves to 1 and has its worldSlot corrected. The order changes, so nothing may call
    // this while looping over colliders.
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
    // A zero matrix matches no real placement, so the first sync sets the pose.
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
        // Covers triggers as well, which are attached but not among the children. Resetting the
        // epoch and synced.valid makes the next sync treat them as new.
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
    // childChains is not shortened along with children; the dirty flag below keeps SyncBody from
    // comparing the two until RebuildCompound has filled childChains again.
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
    // The quick way out for a pass in which only transforms changed: an unmoved collider with the
    // same layer, role and body epoch needs nothing. With checkShape set, its measures are
    // compared as well.
    if (!moved && !checkShape && state.bodyEpoch == bodyEpoch &&
        collider.GetGameObject().Layer() == synced.layer && collider.isTrigger == synced.trigger)
        return false;
    bool changed = false;

    // A placement change alone (a body carrying its colliders) leaves the attachment as it was.
    if ((moved || state.bodyEpoch != bodyEpoch) && !AttachmentCurrent(collider))
        changed |= Reattach(collider);
    const bool wantsCompound = state.attached && !collider.isTrigger;
    if (!wantsCompound && state.inCompound) {
        LeaveCompound(collider);
        changed = true;
    }

    const glm::vec3 scale = moved ? transform.LossyScale() : state.scale;
    if (collider.ShapeOutdated(scale)) {
        // Native objects hold plain pointers to the shape, so both the collider's own object and
        // the compound have to let go before RebuildShape replaces it.
        RemoveFromSimulation(collider);
        if (state.inCompound) LeaveCompound(collider);
        collider.RebuildShape(scale);
        // Only a collider with no extent on all three axes is dropped; a flat one such as (1, 0,
        // 1) stays. The flag keeps the error to one message until the collider has a size again.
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
            // Joining only queues the collider: the body leaves the world with an empty shape, and
            // the next SyncBody builds the compound and puts it back.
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
        // Clears the three flags before setting them, so nothing of the former role stays. A
        // trigger riding on a body is kinematic, since it is moved from outside; an object without
        // a body is static.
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
    // Has to come after the role change, which leaves a riding trigger awake even if its body
    // sleeps.
    if (moved || changed) FollowBodySleep(collider);
    // The queries read this mask through Admits, so it is kept current even when nothing else
    // changed.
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
    // Leaving early keeps NaN poses and unusable masses out of Bullet. shapeDirty is not cleared,
    // so a rebuild that was due still happens once the body is valid again.
    if (!massOk || !poseOk) {
        RemoveFromSimulation(body);
        return;
    }

    // Finds colliders that were moved, turned or scaled relative to the body. The loop is skipped
    // when the body is already dirty, because children and childChains may then differ in length.
    for (std::size_t i = 0; i < state.children.size() && !state.shapeDirty; ++i)
        if (!SameBits(ChainBelow(state.children[i]->GetTransform(), transform), state.childChains[i]))
            state.shapeDirty = true;

    if (state.shapeDirty || body.isKinematic != state.kinematic || body.mass != state.mass ||
        transform.Owner().Layer() != state.layer) {
        // The body has to leave first: RebuildCompound frees the old compound it points at, and
        // changes mass and flags that Bullet reads when a body enters.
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
    // A body whose object was not placed anew keeps its native pose, so its simulated motion is
    // not overwritten.
    if (wasOut || !SameBits(matrix, state.syncedMatrix)) {
        const glm::quat rotation = transform.Rotation();
        // Bullet places a body by its centre of mass. With the object at (3, 0, 0), unturned, and
        // a centerOffset of (0, 0.5, 0), the pose is at (3, 0.5, 0).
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
        // Enters only after the pose is set, so that its broadphase box starts in the right place.
        // Entering also gives a dynamic body the world's gravity, which the block below takes back
        // when useGravity is off.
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
    // Average of the child centres, weighted by volume. Boxes of size (1, 1, 1) at x = 0 and (1,
    // 1, 3) at x = 4 weigh 1 and 3, so the offset is 12 / 4 = 3 and the children end up at -3 and
    // 1. The floor of 1e-6 keeps a flat shape from counting for nothing.
    state.centerOffset = total > 0.0f ? weighted / total : glm::vec3(0.0f);

    state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.children.size()));
    state.childChains.clear();
    // A second pass, because each child is placed relative to the offset, which is known only once
    // all are weighed. The compound borrows the shapes and does not own them.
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
        // Without children there is no shape to calculate from, and Bullet takes an inertia of 0
        // as a body that cannot turn. A childless body of mass 20 gets 2 on each axis.
        if (state.children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball half a metre across
        else
            state.compound->calculateLocalInertia(mass, inertia);
    }
    int flags = state.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic) {
        // setMassProps with a mass of 0 also marks the object static. Setting the flags
        // afterwards, from the copy read before, replaces that mark with the kinematic one.
        state.body->setMassProps(0.0f, btVector3(0, 0, 0));
        state.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        state.body->forceActivationState(DISABLE_DEACTIVATION);
        state.body->setLinearVelocity(btVector3(0, 0, 0));
        state.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        state.body->setCollisionFlags(flags);
        state.body->setMassProps(mass, inertia);
        // activate does not leave DISABLE_DEACTIVATION, so a body that was kinematic has to be
        // forced out of it; otherwise it could never fall asleep.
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
    // Flipped so that SyncBody sees a difference and sets the gravity again for the new mass.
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
    // Bullet refreshes boxes during a step; doing it here lets a query between steps find the
    // object at its new place.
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
        // Added here and not left to SyncBody, which would take the body for a newcomer, place it
        // again and wake it. Gravity is flipped below because entering the world overwrites it.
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
    // The marks are taken before the work, so whatever changes during it, such as LeaveCompound
    // setting membershipChanged, is seen by the next sync.
    syncedTransformEpoch = epoch;
    syncedColliderEdits = edits;
    membershipChanged = false;
    const int handle = scene.Handle();
    // Collected and not removed on the spot, since Remove reorders the lists these loops run over.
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

}  // namespace engine
