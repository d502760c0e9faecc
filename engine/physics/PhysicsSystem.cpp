/*
 * Owns one PhysicsWorld per scene and spreads steps and queries over them. Worlds are made on
 * demand by WorldFor and dropped when the scene registry reports an unload. Steps and queries
 * first run SyncAll, which also moves colliders and bodies whose object changed scene into the
 * right world. A query then gathers hits from each world into one list, from which it picks the
 * nearest, sorts, or returns the lot. With no worlds, steps and queries return before syncing.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
bool ByDistance(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine(engine) {
    // The callback holds this, so the destructor has to remove it before the system goes away.
    unloadToken = engine.Scenes().sceneUnloaded.Add([this](Scene scene) { DropWorld(scene); });
}

PhysicsSystem::~PhysicsSystem() {
    engine.Scenes().sceneUnloaded.Remove(unloadToken);
}

PhysicsWorld& PhysicsSystem::WorldFor(Scene scene) {
    for (auto& world : worlds)
        if (world->GetScene() == scene) return *world;
    // Worlds are held by pointer, so a reference returned here stays good when the vector grows
    // later.
    worlds.push_back(std::make_unique<PhysicsWorld>(scene));
    return *worlds.back();
}

void PhysicsSystem::SyncAll(bool full) {
    std::vector<Collider*> moved;
    std::vector<Rigidbody*> movedBodies;
    // The list may grow below when a collider moved to a scene without a world yet.
    for (std::size_t i = 0; i < worlds.size(); ++i) worlds[i]->SyncColliders(moved, movedBodies, full);
    // Moves wait until the loop over the worlds is done, since they change the worlds' own lists.
    // Leaving the old world comes before joining the new one, which WorldFor may have to make.
    for (Rigidbody* body : movedBodies) {
        if (PhysicsWorld* from = body->World()) from->Remove(*body);
        WorldFor(body->GetGameObject().GetScene()).Add(*body);
    }
    for (Collider* collider : moved) {
        if (PhysicsWorld* from = collider->World()) from->Remove(*collider);
        WorldFor(collider->GetGameObject().GetScene()).Add(*collider);
    }
}

void PhysicsSystem::Add(Collider& collider) {
    WorldFor(collider.GetGameObject().GetScene()).Add(collider);
}

void PhysicsSystem::Add(Rigidbody& body) {
    WorldFor(body.GetGameObject().GetScene()).Add(body);
}

void PhysicsSystem::Step(double seconds) {
    if (worlds.empty()) return;
    // Every step looks at every shape, so a change made inside a measure is seen within a step.
    SyncAll(true);
    // Simulate calls out to contact and step listeners, which may add a collider in a scene
    // without a world and so grow the vector. An index survives that where an iterator would not,
    // and as the size is read again each turn, the new world is stepped too.
    for (std::size_t i = 0; i < worlds.size(); ++i) worlds[i]->Simulate(seconds);
}

void PhysicsSystem::DropWorld(Scene scene) {
    auto it = std::find_if(worlds.begin(), worlds.end(),
                           [scene](const auto& world) { return world->GetScene() == scene; });
    if (it == worlds.end()) return;
    // The scene's own colliders left with their objects; what is still here moved to another scene
    // since the last sync, and goes on in that scene's world.
    std::vector<Collider*> survivors = (*it)->Colliders();
    std::vector<Rigidbody*> survivingBodies = (*it)->Bodies();
    // The lists are copied first because the world's destructor clears them. It also sets each
    // member's world pointer to null, so the survivors can be added below without a Remove.
    worlds.erase(it);
    // Only enabled components in a valid scene go on; the others stay without a world.
    for (Rigidbody* body : survivingBodies)
        if (body->IsActiveAndEnabled() && body->GetGameObject().GetScene().IsValid())
            WorldFor(body->GetGameObject().GetScene()).Add(*body);
    for (Collider* collider : survivors)
        if (collider->IsActiveAndEnabled() && collider->GetGameObject().GetScene().IsValid())
            WorldFor(collider->GetGameObject().GetScene()).Add(*collider);
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    if (worlds.empty()) return false;
    SyncAll();
    std::vector<RaycastHit> hits;
    for (auto& world : worlds) {
        // Tells whether this world added a hit, as hits.back() may otherwise be an earlier world's
        // or not exist.
        std::size_t before = hits.size();
        world->CollectRayHits(ray, maxDistance, layerMask, true, hits);
        // The next world need only look closer than the nearest hit so far.
        if (hits.size() > before) maxDistance = std::min(maxDistance, hits.back().distance);
    }
    if (hits.empty()) return false;
    // If the first world hits at 12, the second is searched only up to 12, and a hit there at 7 is
    // the one returned. On equal distances the earlier world's hit wins.
    hit = *std::min_element(hits.begin(), hits.end(), ByDistance);
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    if (worlds.empty()) return hits;
    SyncAll();
    for (auto& world : worlds) world->CollectRayHits(ray, maxDistance, layerMask, false, hits);
    // The sort is stable, so hits at equal distance keep the order in which the worlds reported
    // them.
    std::stable_sort(hits.begin(), hits.end(), ByDistance);
    return hits;
}

bool PhysicsSystem::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                               LayerMask layerMask) {
    if (worlds.empty()) return false;
    SyncAll();
    std::vector<RaycastHit> hits;
    // Unlike Raycast, each world is swept over the full distance, and the nearest hit is chosen
    // afterwards.
    for (auto& world : worlds) world->CollectSphereHit(ray, radius, maxDistance, layerMask, hits);
    if (hits.empty()) return false;
    hit = *std::min_element(hits.begin(), hits.end(), ByDistance);
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius,
                                                    LayerMask layerMask) {
    std::vector<Collider*> found;
    if (worlds.empty()) return found;
    SyncAll();
    // Each world appends to the same list, so results come grouped by world and not by distance.
    for (auto& world : worlds) world->CollectOverlaps(center, radius, layerMask, found);
    return found;
}

void PhysicsSystem::RefilterPairs() {
    for (auto& world : worlds) world->RefilterPairs();
}

PhysicsWorld* PhysicsSystem::GetWorld(Scene scene) const {
    for (auto& world : worlds)
        if (world->GetScene() == scene) return world.get();
    // A lookup only: unlike WorldFor it never makes a world.
    return nullptr;
}

std::vector<PhysicsWorld*> PhysicsSystem::Worlds() const {
    std::vector<PhysicsWorld*> result;
    // A separate list of pointers the system still owns; each dangles once its scene unloads and
    // DropWorld erases the world.
    result.reserve(worlds.size());
    for (auto& world : worlds) result.push_back(world.get());
    return result;
}

}  // namespace engine
