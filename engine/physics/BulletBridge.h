#pragma once

// Engine-internal: the physics sources' view of the native simulation. The library is linked privately,
// so only .cpp files under engine/physics include this header; public headers forward-declare.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& value) {
    return {value.x, value.y, value.z};
}
inline glm::vec3 FromBt(const btVector3& value) {
    return {value.x(), value.y(), value.z()};
}
inline btQuaternion ToBt(const glm::quat& value) {
    return {value.x, value.y, value.z, value.w};
}
inline glm::quat FromBt(const btQuaternion& value) {
    return {value.w(), value.x(), value.y(), value.z()};
}

// A shape as a collider builds it, with whatever the shape refers to kept alive beside it (the
// triangles under a mesh shape).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;
};

struct BodyNative;

// What every native collision object carries (its user pointer), so the pair filter and the contact
// sweep read plain data instead of components.
struct NativeTag {
    Collider* collider = nullptr;  // a collider's own object (static colliders and triggers)
    BodyNative* body = nullptr;    // a body's object (its solid colliders), or the body a trigger rides on
    bool trigger = false;
    bool dynamic = false;      // a body the solver moves
    std::uint32_t layers = 0;  // bit per layer of the colliders in the object
};

// A collider's native side: its own collision object (used when it stands alone: no body, or a
// trigger) and its shape, which a body's compound borrows for a solid collider.
struct ColliderNative {
    btCollisionObject object;
    NativeTag tag;
    BuiltShape built;
    glm::vec3 scale{0.0f};            // the lossy scale the shape was built for
    int layer = -1;                   // the layer the native filter group was set for
    bool inSimulation = false;        // its own object is in the native world
    Rigidbody* attached = nullptr;    // the body it belongs to (on its object or the nearest ancestor)
    bool inCompound = false;          // its shape is a child of that body's compound
    std::uint32_t revision = 0;       // its transform's world revision at the last sync
    std::uint64_t bodyEpoch = ~0ull;  // the world's body epoch its attachment was found at
    // The root of its hierarchy and that root's tree revision when the attachment was found: a
    // re-parenting or a component change anywhere in the tree moves the revision, so an unchanged pair
    // means the walk up the hierarchy would find the same body.
    const Transform* root = nullptr;
    std::uint64_t rootRevision = ~0ull;
    bool badSizeLogged = false;
};

// A body's native side.
struct BodyNative {
    BodyNative();
    ~BodyNative();

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body without solid colliders
    NativeTag tag;
    std::vector<Collider*> children;  // child index -> collider
    // What each child was placed with: the chain of local placements from the collider up to the body.
    std::vector<glm::mat4> childChains;
    glm::vec3 centerOffset{0.0f};  // centre of mass in the body object's unscaled, turned frame
    glm::mat4 syncedMatrix{0.0f};  // the object's world matrix the native body was last put at or read from
    bool inSimulation = false;
    bool shapeDirty = true;
    bool awake = true;  // whether it was active after the last step, so its triggers follow it to sleep
    // The settings last handed to the native body.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    glm::vec3 linearFactor{1.0f};
    glm::vec3 angularFactor{1.0f};
    int layer = -1;
    // Forces gathered between steps, applied at the next one (the native world clears its own).
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    // Velocities going into the last step, so a collision reports how fast things met, not what the
    // solver left of it.
    glm::vec3 linearBefore{0.0f};
    glm::vec3 angularBefore{0.0f};
    // Problems already logged, so each is told once until it is fixed.
    bool badMassLogged = false;
    bool badPoseLogged = false;
    bool badValueLogged = false;
};

// The native world of one scene.
struct PhysicsWorldNative {
    PhysicsWorldNative();
    ~PhysicsWorldNative();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

inline const NativeTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const NativeTag*>(object->getUserPointer()) : nullptr;
}

// The collider behind a native collision object; for a body, the one of its compound's children
// (childIndex: the child shape's index, as native queries and contacts report it).
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1) {
    const NativeTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body || childIndex < 0 || childIndex >= static_cast<int>(tag->body->children.size()))
        return nullptr;
    return tag->body->children[childIndex];
}

// The bit a layer sets in a native collision filter group.
inline int LayerGroup(int layer) {
    return static_cast<int>(1u << layer);
}

// The physics sources' way to the internal side of a collider.
struct ColliderAccess {
    static bool Sync(const Collider& collider) { return collider.Sync(); }
    static ColliderNative& Native(const Collider& collider) { return collider.Native(); }
    static bool AcceptRayHit(const Collider& collider, const glm::vec3& direction, glm::vec3& normal) {
        return collider.AcceptRayHit(direction, normal);
    }
    static BuiltShape Build(const Collider& collider, const glm::vec3& scale, bool sourceChanged) {
        return collider.BuildShape(scale, sourceChanged);
    }
    static glm::vec3 LocalCenter(const Collider& collider) { return collider.LocalCenter(); }
};

struct BodyAccess {
    static BodyNative& Native(const Rigidbody& body) { return *body.native; }
};

}  // namespace engine::detail
