#pragma once

// Engine-internal: the physics sources' view of the native simulation. The library is linked privately,
// so only .cpp files under engine/physics include this header; public headers forward-declare.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "physics/Collider.h"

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

// A shape as a collider builds it, with whatever the shape refers to kept alive beside it (the
// triangles under a mesh shape).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;
};

// A collider's native side: the collision object the world holds and the shape in it.
struct ColliderNative {
    btCollisionObject object;
    BuiltShape built;
    glm::vec3 scale{0.0f};      // the lossy scale the shape was built for
    int layer = -1;             // the layer the native filter group was set for
    bool inSimulation = false;  // added to the native world (a collider without a shape is not)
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

// The collider that owns a native collision object (every object in a world belongs to one).
inline Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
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
};

}  // namespace engine::detail
