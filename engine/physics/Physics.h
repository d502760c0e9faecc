#pragma once

#include <glm/glm.hpp>

#include <limits>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Layers.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// The physics queries of the current engine (its PhysicsSystem) and the layer collision matrix, which
// is the program's, as the layer names are.
// - Queries see the worlds of every loaded scene, the persistent one included, and bring moved
//   colliders up to date first.
// - A layer mask has bit n set to take in layer n; a collider's layer is its object's.
// - Triggers are never hit by ray casts, sphere casts or overlap queries.
// - A ray that starts inside a box, sphere or capsule does not hit it; mesh colliders are hit on the
//   side their triangles face.
class Physics {
public:
    // The nearest hit within maxDistance (world units).
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = LayerMask::Everything());
    static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = LayerMask::Everything());
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              LayerMask layerMask = LayerMask::Everything());
    // A sphere of the radius swept along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = std::numeric_limits<float>::infinity(),
                           LayerMask layerMask = LayerMask::Everything());
    // The colliders that touch or overlap the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask layerMask = LayerMask::Everything());

    // The collision matrix: which layer pairs make contacts. Every pair does at the start. Layers
    // outside 0..31 are refused with an error.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that objects on this layer make contacts with.
    static LayerMask GetLayerCollisionMask(int layer);

    // Brings every collider's shape and placement up to date now (queries and steps do this first).
    static void SyncTransforms();
    // The world of a scene of the current engine; null until the scene has had a collider.
    static PhysicsWorld* GetWorld(Scene scene);
    // The worlds of the current engine, in the order they were made.
    static std::vector<PhysicsWorld*> Worlds();

    // Back to the start-up matrix, where every pair of layers makes contacts (the static resets).
    static void ResetCollisionMatrix();

private:
    friend class Collider;
    friend class Rigidbody;

    // Puts the collider into the world of its object's scene, in the current engine.
    static void Attach(Collider& collider);
    static void Attach(Rigidbody& body);
};

}  // namespace engine
