#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct Physics::EngineWorlds {
    Engine* engine = nullptr;
    // The engine's fixed-step subscription; a new engine at a freed one's address does not hold it.
    CallbackToken stepToken = 0;
    // Names this set in the engine's subscriptions; never reused, resets included.
    std::uint64_t serial = 0;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
};

namespace {

struct State {
    // Bit b of row a set: layers a and b make no contacts. Kept symmetric.
    std::array<std::uint32_t, LayerCount> ignored{};
    std::vector<std::unique_ptr<Physics::EngineWorlds>> engines;
};

State& Live() {
    static State state;
    return state;
}

[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("Physics", [] { Live() = State(); });
    return true;
}();

bool IsLayer(int layer) {
    return layer >= 0 && layer < LayerCount;
}

std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

Physics::EngineWorlds* Physics::WorldsOf(Engine& engine, bool create) {
    auto& engines = Live().engines;
    std::erase_if(engines, [&engine](const auto& entry) {
        return entry->engine == &engine && !engine.FixedStepAction.Contains(entry->stepToken);
    });
    for (auto& entry : engines)
        if (entry->engine == &engine) return entry.get();
    if (!create) return nullptr;
    auto entry = std::make_unique<EngineWorlds>();
    Engine* owner = &engine;
    const std::uint64_t serial = NextSerial();
    entry->engine = owner;
    entry->serial = serial;
    entry->stepToken = engine.FixedStepAction.Add([owner, serial] { StepWorlds(*owner, serial); });
    engine.Scenes().sceneUnloaded.Add([owner, serial](Scene scene) { DropWorld(*owner, serial, scene); });
    engines.push_back(std::move(entry));
    return engines.back().get();
}

PhysicsWorld& Physics::WorldFor(EngineWorlds& worlds, Scene scene) {
    for (auto& world : worlds.worlds)
        if (world->GetScene() == scene) return *world;
    worlds.worlds.push_back(std::make_unique<PhysicsWorld>(scene));
    return *worlds.worlds.back();
}

void Physics::SyncAll(EngineWorlds& worlds, bool full) {
    std::vector<Collider*> moved;
    std::vector<Rigidbody*> movedBodies;
    // The list may grow below when a collider moved to a scene without a world yet.
    for (std::size_t i = 0; i < worlds.worlds.size(); ++i)
        worlds.worlds[i]->SyncColliders(moved, movedBodies, full);
    for (Rigidbody* body : movedBodies) {
        if (PhysicsWorld* from = body->World()) from->Remove(*body);
        WorldFor(worlds, body->GetGameObject().GetScene()).Add(*body);
    }
    for (Collider* collider : moved) {
        if (PhysicsWorld* from = collider->World()) from->Remove(*collider);
        WorldFor(worlds, collider->GetGameObject().GetScene()).Add(*collider);
    }
}

void Physics::Attach(Collider& collider) {
    EngineWorlds& worlds = *WorldsOf(Engine::Current(), true);
    WorldFor(worlds, collider.GetGameObject().GetScene()).Add(collider);
}

void Physics::Attach(Rigidbody& body) {
    EngineWorlds& worlds = *WorldsOf(Engine::Current(), true);
    WorldFor(worlds, body.GetGameObject().GetScene()).Add(body);
}

Physics::EngineWorlds* Physics::Subscribed(Engine& engine, std::uint64_t serial) {
    for (auto& entry : Live().engines)
        if (entry->engine == &engine && entry->serial == serial) return entry.get();
    return nullptr;
}

void Physics::StepWorlds(Engine& engine, std::uint64_t serial) {
    EngineWorlds* worlds = Subscribed(engine, serial);
    if (!worlds) return;
    // Every step looks at every shape, so a change made inside a measure is seen within a step.
    SyncAll(*worlds, true);
    const double seconds = engine.GetTime().fixedDeltaTime;
    for (std::size_t i = 0; i < worlds->worlds.size(); ++i) worlds->worlds[i]->Simulate(seconds);
}

void Physics::DropWorld(Engine& engine, std::uint64_t serial, Scene scene) {
    EngineWorlds* worlds = Subscribed(engine, serial);
    if (!worlds) return;
    auto it = std::find_if(worlds->worlds.begin(), worlds->worlds.end(),
                           [scene](const auto& world) { return world->GetScene() == scene; });
    if (it == worlds->worlds.end()) return;
    // The scene's own colliders left with their objects; what is still here moved to another scene
    // since the last sync, and goes on in that scene's world.
    std::vector<Collider*> survivors = (*it)->Colliders();
    std::vector<Rigidbody*> survivingBodies = (*it)->Bodies();
    worlds->worlds.erase(it);
    for (Rigidbody* body : survivingBodies)
        if (body->IsActiveAndEnabled() && body->GetGameObject().GetScene().IsValid())
            WorldFor(*worlds, body->GetGameObject().GetScene()).Add(*body);
    for (Collider* collider : survivors)
        if (collider->IsActiveAndEnabled() && collider->GetGameObject().GetScene().IsValid())
            WorldFor(*worlds, collider->GetGameObject().GetScene()).Add(*collider);
}

// ---- Queries ----

namespace {
bool ByDistance(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    Engine* engine = Engine::TryCurrent();
    EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr;
    if (!worlds) return false;
    SyncAll(*worlds);
    std::vector<RaycastHit> hits;
    for (auto& world : worlds->worlds) {
        std::size_t before = hits.size();
        world->CollectRayHits(ray, maxDistance, layerMask, true, hits);
        // The next world need only look closer than the nearest hit so far.
        if (hits.size() > before) maxDistance = std::min(maxDistance, hits.back().distance);
    }
    if (hits.empty()) return false;
    hit = *std::min_element(hits.begin(), hits.end(), ByDistance);
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    Engine* engine = Engine::TryCurrent();
    EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr;
    if (!worlds) return hits;
    SyncAll(*worlds);
    for (auto& world : worlds->worlds) world->CollectRayHits(ray, maxDistance, layerMask, false, hits);
    std::stable_sort(hits.begin(), hits.end(), ByDistance);
    return hits;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask) {
    Engine* engine = Engine::TryCurrent();
    EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr;
    if (!worlds) return false;
    SyncAll(*worlds);
    std::vector<RaycastHit> hits;
    for (auto& world : worlds->worlds) world->CollectSphereHit(ray, radius, maxDistance, layerMask, hits);
    if (hits.empty()) return false;
    hit = *std::min_element(hits.begin(), hits.end(), ByDistance);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask) {
    std::vector<Collider*> found;
    Engine* engine = Engine::TryCurrent();
    EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr;
    if (!worlds) return found;
    SyncAll(*worlds);
    for (auto& world : worlds->worlds) world->CollectOverlaps(center, radius, layerMask, found);
    return found;
}

void Physics::SyncTransforms() {
    Engine* engine = Engine::TryCurrent();
    if (EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr) SyncAll(*worlds);
}

PhysicsWorld* Physics::GetWorld(Scene scene) {
    Engine* engine = Engine::TryCurrent();
    EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr;
    if (!worlds) return nullptr;
    for (auto& world : worlds->worlds)
        if (world->GetScene() == scene) return world.get();
    return nullptr;
}

std::vector<PhysicsWorld*> Physics::Worlds() {
    std::vector<PhysicsWorld*> result;
    Engine* engine = Engine::TryCurrent();
    if (EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr)
        for (auto& world : worlds->worlds) result.push_back(world.get());
    return result;
}

// ---- Collision matrix ----

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) {
        Log::Error("A layer is a number from 0 to 31; cannot set the collision of layers {} and {}", layerA,
                   layerB);
        return;
    }
    auto& ignored = Live().ignored;
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    ignored[layerA] = ignore ? ignored[layerA] | bitB : ignored[layerA] & ~bitB;
    ignored[layerB] = ignore ? ignored[layerB] | bitA : ignored[layerB] & ~bitA;
    Engine* engine = Engine::TryCurrent();
    if (EngineWorlds* worlds = engine ? WorldsOf(*engine, false) : nullptr)
        for (auto& world : worlds->worlds) world->RefilterPairs();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) return false;
    return (Live().ignored[layerA] >> layerB) & 1u;
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
    if (!IsLayer(layer)) return LayerMask::Nothing();
    return {~Live().ignored[layer]};
}

}  // namespace engine
