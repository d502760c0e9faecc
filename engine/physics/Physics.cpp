/*
 * Static entry points that pass each query on to the PhysicsSystem of the current engine. Without
 * a current engine a query answers with false, null or an empty list, while the two Attach calls
 * need an engine to be there. The layer collision matrix is kept here as one static table of
 * ignore bits, so it belongs to no engine and lasts from one to the next. Changing a pair updates
 * that table first and then has the current system refilter its pairs.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

// Bit b of row a set: layers a and b make no contacts. Kept symmetric.
std::array<std::uint32_t, LayerCount>& Ignored() {
    // All zero at the start, so no pair is ignored.
    static std::array<std::uint32_t, LayerCount> ignored{};
    return ignored;
}

// Guards both the table index and the bit shifts below, which are undefined for a negative or too
// large layer.
bool IsLayer(int layer) {
    return layer >= 0 && layer < LayerCount;
}

PhysicsSystem* Current() {
    // Null when no engine is current; callers must test for it.
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->Physics() : nullptr;
}

}  // namespace

void Physics::Attach(Collider& collider) {
    // Engine::Current() is used as a reference, with no null case: an engine must be current when
    // a collider or body attaches.
    Engine::Current().Physics().Add(collider);
}

void Physics::Attach(Rigidbody& body) {
    Engine::Current().Physics().Add(body);
}

// ---- Queries ----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    PhysicsSystem* system = Current();
    return system && system->Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    PhysicsSystem* system = Current();
    return system ? system->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask) {
    PhysicsSystem* system = Current();
    return system && system->SphereCast(ray, radius, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask) {
    PhysicsSystem* system = Current();
    return system ? system->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* system = Current()) system->SyncAll();
}

PhysicsWorld* Physics::GetWorld(Scene scene) {
    PhysicsSystem* system = Current();
    return system ? system->GetWorld(scene) : nullptr;
}

std::vector<PhysicsWorld*> Physics::Worlds() {
    PhysicsSystem* system = Current();
    return system ? system->Worlds() : std::vector<PhysicsWorld*>{};
}

// ---- Collision matrix ----

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!IsLayer(layerA) || !IsLayer(layerB)) {
        Log::Error("A layer is a number from 0 to 31; cannot set the collision of layers {} and {}", layerA,
                   layerB);
        return;
    }
    auto& ignored = Ignored();
    // Setting a pair to what it already is stops here, which spares remaking the pairs of every
    // world.
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    // For layers 3 and 5, bitA is 8 and bitB is 32: row 3 gains or loses bit 5 and row 5 bit 3.
    // Writing both rows keeps the table symmetric, so a lookup may start from either layer. With
    // equal layers both writes set the same bit.
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    ignored[layerA] = ignore ? ignored[layerA] | bitB : ignored[layerA] & ~bitB;
    ignored[layerB] = ignore ? ignored[layerB] | bitA : ignored[layerB] & ~bitA;
    // Must follow the writes, as the pair filter reads the matrix through GetLayerCollisionMask.
    if (PhysicsSystem* system = Current()) system->RefilterPairs();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A number that is no layer counts as not ignored, though its mask below is empty.
    if (!IsLayer(layerA) || !IsLayer(layerB)) return false;
    return (Ignored()[layerA] >> layerB) & 1u;
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
    if (!IsLayer(layer)) return LayerMask::Nothing();
    // The table holds ignored layers, so the mask is its inverse: a row with only bit 5 set (0x20)
    // gives 0xFFFFFFDF.
    return {~Ignored()[layer]};
}

void Physics::ResetCollisionMatrix() {
    Ignored() = {};
}

}  // namespace engine
