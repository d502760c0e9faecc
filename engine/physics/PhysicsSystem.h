#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Layers.h"

namespace engine {

class Collider;
class Engine;
class PhysicsWorld;
class Rigidbody;

// The physics of one engine: a world for each scene that has had a collider, in the order they were
// made, each dropped when its scene unloads. The engine steps it once per fixed step; Physics is its
// static facade for the current engine, where the queries and the layer collision matrix are described.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One fixed step of every world: each is simulated, then tells its contacts, before the next one.
    void Step(double seconds);

    // Brings colliders and bodies up to date; unless full is set, worlds where nothing changed since the
    // last sync are skipped.
    void SyncAll(bool full = false);
    // Puts a collider or body into the world of its object's scene, making the world if need be.
    void Add(Collider& collider);
    void Add(Rigidbody& body);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask);
    // Remakes every world's pairs after the collision matrix changed.
    void RefilterPairs();

    // The world of a scene; null until the scene has had a collider.
    PhysicsWorld* GetWorld(Scene scene) const;
    std::vector<PhysicsWorld*> Worlds() const;

private:
    PhysicsWorld& WorldFor(Scene scene);
    void DropWorld(Scene scene);

    Engine& engine;
    CallbackToken unloadToken = 0;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
};

}  // namespace engine
