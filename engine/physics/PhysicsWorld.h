#pragma once

#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <vector>

#include "core/CallbackList.h"
#include "core/Geometry.h"
#include "core/Scene.h"
#include "physics/RaycastHit.h"
#include "reflect/Layers.h"

namespace engine {

class Collider;

namespace detail {
struct PhysicsWorldNative;
}

// The simulation of one scene: the enabled colliders of its active objects, stepped once per fixed
// step. Physics creates a scene's world with its first collider and drops it when the scene unloads.
// Its queries see this scene alone; the Physics ones see every loaded scene.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene GetScene() const { return scene; }
    // The colliders in this world, in no particular order.
    const std::vector<Collider*>& Colliders() const { return colliders; }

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
    friend class Physics;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // The collider's native object enters the native world once it has a shape, and follows its
    // collider's box and layer there.
    void UpdateInSimulation(const Collider& collider);
    void RemoveFromSimulation(const Collider& collider);
    // Makes the pairs of every collider again, after the collision matrix changed.
    void RefilterPairs();
    // Syncs every collider that still belongs here; those whose object moved to another scene are
    // collected instead.
    void SyncColliders(std::vector<Collider*>& movedAway);
    void Simulate(double seconds);

    // The queries without the sync that comes first. Hits are appended; each collider at most once.
    void CollectRayHits(const Ray& ray, float maxDistance, LayerMask layerMask, bool nearestOnly,
                        std::vector<RaycastHit>& hits);
    void CollectSphereHit(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                          std::vector<RaycastHit>& hits);
    void CollectOverlaps(const glm::vec3& center, float radius, LayerMask layerMask,
                         std::vector<Collider*>& found);
    // How far a ray from the origin can travel before it has passed everything in this world.
    float Reach(const glm::vec3& origin) const;

    Scene scene;
    std::unique_ptr<detail::PhysicsWorldNative> native;
    std::vector<Collider*> colliders;
};

}  // namespace engine
