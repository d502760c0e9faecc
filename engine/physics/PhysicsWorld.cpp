#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

// The world itself and its step. Keeping the native side up to date with the scene is in
// PhysicsWorldSync.cpp, the queries in PhysicsWorldQueries.cpp, the contacts in Contacts.cpp.

namespace engine {

namespace detail {
namespace {

// Visits the set bits of a from the lowest up, as rest &= rest - 1 clears the lowest one: 0b0110
// gives layer 1, then 2, then stops. One permitted pair is enough, which matters for compounds
// whose children are on several layers. An empty a meets nothing.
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
    // A trigger pair needs a body on at least one side, and a solid pair needs a dynamic one, so
    // two kinematic bodies make no pair. The test for a shared body checks for null first, because
    // two static shapes both have a null body.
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

}  // namespace

PhysicsWorldNative::PhysicsWorldNative() : pairFilter(std::make_unique<LayerPairFilter>()) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    // The cache keeps a raw pointer, so the filter has to live as long as the world. It takes the
    // place of Bullet's group and mask test, which is why objects are added with AllFilter.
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

// Components can outlive the world, so they are unlinked here: native objects leave while the
// native world still exists, and the back pointers are cleared so a later Add starts from a
// component without a world.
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

// Bodies hold their own copy of the gravity, so it is handed to those that use it, sleeping ones
// included. A body that turns gravity on later reads the world's value in SyncBody.
void PhysicsWorld::SetGravity(const glm::vec3& value) {
    native->world->setGravity(detail::ToBt(value));
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        if (state.gravity) state.body->setGravity(detail::ToBt(value));
    }
}

void PhysicsWorld::Simulate(double seconds) {
    const float dt = static_cast<float>(seconds);
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        const glm::vec3 force = state.force;
        const glm::vec3 torque = state.torque;
        // Cleared for each body, even one that cannot use them now, so forces do not build up and
        // act all at once later.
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
            // The solver passes over sleeping bodies, so a push has to wake the body first.
            native.activate(true);
            native.applyCentralForce(detail::ToBt(force));
            native.applyTorque(detail::ToBt(torque));
        }
        // The velocities after drag but before the solver changes them.
        state.linearBefore = detail::FromBt(native.getLinearVelocity());
        state.angularBefore = detail::FromBt(native.getAngularVelocity());
    }
    // No sub-steps: the engine's fixed step is the simulation step.
    native->world->stepSimulation(static_cast<btScalar>(seconds), 0);
    // Poses are written before contacts are delivered and SteppedAction runs, so listeners see the
    // transforms where the step left them.
    WritePosesBack();
    DeliverContacts();
    SteppedAction.Invoke(*this);
}

void PhysicsWorld::WritePosesBack() {
    bool sleepChanged = false;
    for (Rigidbody* body : bodies) {
        auto& state = detail::BodyAccess::Native(*body);
        if (!state.inSimulation || state.kinematic) continue;
        const bool awake = state.body->isActive();
        sleepChanged |= awake != state.awake;
        state.awake = awake;
        if (!awake) continue;
        const btTransform& pose = state.body->getWorldTransform();
        const glm::quat rotation = glm::normalize(detail::FromBt(pose.getRotation()));
        const glm::vec3 position = detail::FromBt(pose.getOrigin()) - rotation * state.centerOffset;
        Transform& transform = body->GetTransform();
        transform.SetPositionAndRotation(position, rotation);
        state.syncedMatrix = transform.LocalToWorldMatrix();
    }
    // Bodies fall asleep and wake a few at a time, so the triggers are looked at only on such steps.
    if (sleepChanged)
        for (const Collider* collider : colliders) FollowBodySleep(*collider);
}

}  // namespace engine
