#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Layers.h"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {
struct PhysicsWorldNative;
struct ContactSweep;
}  // namespace detail

// The simulation of one scene: the enabled colliders of its active objects, stepped once per fixed
// step. The engine's PhysicsSystem creates a scene's world with its first collider and drops it when
// the scene unloads. Its queries see this scene alone; the Physics ones see every loaded scene.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene GetScene() const { return scene; }
    // The colliders in this world, in no particular order.
    const std::vector<Collider*>& Colliders() const { return colliders; }
    // The enabled bodies in this world, in no particular order.
    const std::vector<Rigidbody*>& Bodies() const { return bodies; }

    // Metres per second squared; (0, -9.81, 0) at the start.
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& value);

    // The queries of Physics, limited to this world.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask layerMask = LayerMask::Everything());
    std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = LayerMask::Everything());
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    LayerMask layerMask = LayerMask::Everything());
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         LayerMask layerMask = LayerMask::Everything());

    // Told after each step of this world, once the step's contacts are known.
    CallbackList<PhysicsWorld&> SteppedAction;

    // Engine-internal: the native world, for the physics sources.
    detail::PhysicsWorldNative& Native() { return *native; }

private:
    friend class Collider;
    friend class PhysicsSystem;

    friend class Rigidbody;
    friend struct detail::ContactSweep;

    // Following the scene (PhysicsWorldSync.cpp).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // Brings one collider's shape, attachment and placement up to date; true when anything changed.
    bool SyncCollider(const Collider& collider, bool checkShape = true);
    void SyncBody(Rigidbody& body);
    // The enabled body of this world on the collider's object or the nearest ancestor with one.
    Rigidbody* FindAttached(const Collider& collider) const;
    // Whether the body found for the collider at its last sync is still the one FindAttached would
    // find: no body came or went and its hierarchy kept its shape since.
    bool AttachmentCurrent(const Collider& collider) const;
    // Finds the collider's body by the walk and files the collider under it; true when it changed.
    bool Reattach(const Collider& collider);
    // A trigger riding on a body rests while the body sleeps: pairs where neither side is awake are not
    // tested again, so an item lying on the ground costs nothing until something touches it.
    void FollowBodySleep(const Collider& collider);
    // Rebuilds a body's compound from its solid colliders as they are placed now.
    void RebuildCompound(Rigidbody& body);
    void LeaveCompound(const Collider& collider);
    // The collider's own native object enters the native world once it has a shape, and follows its
    // collider's box and layer there.
    void UpdateInSimulation(const Collider& collider);
    void RemoveFromSimulation(const Collider& collider);
    void RemoveFromSimulation(Rigidbody& body);
    // Forgets the touching pairs of a collider leaving the simulation: no exit is reported for them.
    void ForgetPairs(const Collider& collider);
    // Makes the pairs of every collider again, after the collision matrix changed.
    void RefilterPairs();
    // Brings the colliders and bodies that still belong here up to date; those whose object moved to
    // another scene are collected instead. Unless full is set, it returns at once when no transform,
    // layer, collider measure or membership changed since the last time.
    void SyncColliders(std::vector<Collider*>& movedAway, std::vector<Rigidbody*>& bodiesMovedAway,
                       bool full);

    // Stepping (PhysicsWorld.cpp; the contacts in Contacts.cpp).
    void Simulate(double seconds);
    void WritePosesBack();
    void DeliverContacts();

    // The queries without the sync that comes first (PhysicsWorldQueries.cpp). Hits are appended; each
    // collider at most once.
    void CollectRayHits(const Ray& ray, float maxDistance, LayerMask layerMask, bool nearestOnly,
                        std::vector<RaycastHit>& hits);
    void CollectSphereHit(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                          std::vector<RaycastHit>& hits);
    void CollectOverlaps(const glm::vec3& center, float radius, LayerMask layerMask,
                         std::vector<Collider*>& found);
    // How far a ray from the origin can travel before it has passed everything in this world.
    float Reach(const glm::vec3& origin) const;

public:
    // Engine-internal: a pair of colliders that touch, by instance ids (smaller first).
    struct PairKey {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool trigger = false;
        auto operator<=>(const PairKey&) const = default;
    };

private:
    Scene scene;
    std::unique_ptr<detail::PhysicsWorldNative> native;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Grows whenever a body comes or goes, so colliders find their attached body again.
    std::uint64_t bodyEpoch = 0;
    // What the last sync saw, so the next one can tell that nothing changed.
    std::uint64_t syncedTransformEpoch = ~0ull;
    std::uint64_t syncedColliderEdits = ~0ull;
    bool membershipChanged = true;
    // The pairs touching after the last step.
    struct PairColliders {
        Ref<Collider> a;  // the one with the smaller id
        Ref<Collider> b;
        int missed = 0;  // steps it has been missing from the contacts while still counted as touching
    };
    std::map<PairKey, PairColliders> touching;
};

}  // namespace engine
