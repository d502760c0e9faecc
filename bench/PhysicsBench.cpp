// Physics queries and steps over a field of static colliders (a grid of crates, trees and rocks), so
// later changes show what a ray cast and an idle fixed step cost as scenery grows; the same queries
// on the bare library over the same boxes, as the floor; and a busy step of falling bodies.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"

namespace {

// N colliders on a square grid 3 units apart on the ground, kinds taking turns.
void PlaceField(int count) {
    // Rounding the root up keeps the grid wide enough when count isn't a perfect square: 1000
    // gives 32 columns, with the last of 32 rows only partly filled, and 10000 gives exactly 100.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        auto* object = engine::GameObject::Create("Scenery");
        // The remainder picks the column along x and the integer quotient the row along z, so with
        // 32 columns object 33 stands at (3, 0.5, 3).
        object->GetTransform().SetPosition({(i % side) * 3.0f, 0.5f, (i / side) * 3.0f});
        // The remainder spreads the kinds evenly: a count of 1000 gives 334 boxes, 333 spheres and
        // 333 capsules.
        switch (i % 3) {
            case 0:
                object->AddComponent<engine::BoxCollider>();
                break;
            case 1:
                object->AddComponent<engine::SphereCollider>();
                break;
            default:
                object->AddComponent<engine::CapsuleCollider>();
                break;
        }
    }
}

// N unit boxes on the same grid as PlaceField.
void PlaceBoxes(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        auto* object = engine::GameObject::Create("Crate");
        // BareWorld and NextDownRay repeat this arithmetic. Change the spacing or the column rule
        // in all of them together, or the rays stop landing on the boxes and the two worlds stop
        // matching.
        object->GetTransform().SetPosition({(i % side) * 3.0f, 0.5f, (i / side) * 3.0f});
        object->AddComponent<engine::BoxCollider>();
    }
}

// The bare library's world holding the same unit boxes as PlaceBoxes, static and asleep.
struct BareWorld {
    // The box shape takes half extents, so 0.5 on each axis makes a cube of side 1.
    explicit BareWorld(int count) : box(btVector3(0.5f, 0.5f, 0.5f)) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            auto object = std::make_unique<btCollisionObject>();
            // One shape serves every object, so it must live as long as any of them is in the
            // world.
            object->setCollisionShape(&box);
            // The transform has to be set before the object is added, because adding it computes
            // the bounds it enters the broadphase with.
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                  btVector3((i % side) * 3.0f, 0.5f, (i / side) * 3.0f)));
            world.addCollisionObject(object.get());
            // The world keeps only the raw pointer, while this vector owns the object. Moving the
            // unique_ptr, or the vector growing, leaves the object's address unchanged.
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~BareWorld() {
        // Members are destroyed in reverse order, so the objects go before the world. The world's
        // destructor still walks its list of objects, so they must be taken out of it first.
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    // Declaration order matters from here to the world: each member takes the addresses of ones
    // above it, and reverse destruction lets the world go before what it points to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape box;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// The ray of RaycastDown at the next cell.
engine::Ray NextDownRay(int& cell, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // The walk is fixed, so the engine and bare benchmarks visit the same cells in the same order.
    // With count 1000 it runs 0, 13, 104, 741, 200 and is back at 0 after 20 rays. The count must
    // be above zero; the result then stays below it and is a valid cell.
    cell = (cell * 7 + 13) % count;
    // The ray starts at height 20 over the middle of a cell and meets a unit box's top, at height
    // 1, after 19 units. Cell 104 with 32 columns is column 8, row 3, so x is 24 and z is 9.
    return engine::Ray({(cell % side) * 3.0f, 20.0f, (cell / side) * 3.0f}, {0, -1, 0});
}

void RaycastDownBoxes(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    PlaceBoxes(count);
    int cell = 0;
    std::int64_t hits = 0;
    // The ray is worked out inside the timed loop here and in the bare version alike, so its cost
    // is in both figures and cancels when they are compared.
    for (auto _ : state) hits += engine::Physics::Raycast(NextDownRay(cell, count), 30.0f) ? 1 : 0;
    // Using the total keeps the compiler from dropping the queries as work without a result.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void RaycastDownBoxesBare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BareWorld bare(count);
    int cell = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const engine::Ray ray = NextDownRay(cell, count);
        const btVector3 from(ray.Origin().x, ray.Origin().y, ray.Origin().z);
        // Bullet takes two end points instead of a direction and a length. Going from height 20 to
        // -10 matches the limit of 30 in RaycastDownBoxes.
        const btVector3 to = from + btVector3(0, -30.0f, 0);
        // A fresh result is needed for each ray: it holds the closest hit fraction so far, and a
        // reused one would cut later rays short at an earlier hit.
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        bare.world.rayTest(from, to, result);
        hits += result.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void SphereCastDownBoxes(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    PlaceBoxes(count);
    int cell = 0;
    std::int64_t hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state)
        hits += engine::Physics::SphereCast(NextDownRay(cell, count), 0.4f, hit, 30.0f) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void SphereCastDownBoxesBare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BareWorld bare(count);
    // The radius must match the one passed in SphereCastDownBoxes. The sphere touches a box top
    // when its centre is at height 1.4, after 18.6 of the 30 units.
    btSphereShape sphere(0.4f);
    int cell = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const engine::Ray ray = NextDownRay(cell, count);
        const btVector3 from(ray.Origin().x, ray.Origin().y, ray.Origin().z);
        const btVector3 to = from + btVector3(0, -30.0f, 0);
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        // Both ends have the same rotation, so the sweep is a pure translation.
        bare.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), result);
        hits += result.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

// A ray down onto a random-looking grid cell, as a tap on the island would cast.
void RaycastDown(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    PlaceField(count);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    int cell = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        // This is the same walk as in NextDownRay, but the column count is worked out once before
        // the loop, so the timed part leaves out the square root.
        cell = (cell * 7 + 13) % count;
        engine::Ray ray({(cell % side) * 3.0f, 20.0f, (cell / side) * 3.0f}, {0, -1, 0});
        hits += engine::Physics::Raycast(ray) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

// A long ray across the whole field, as a camera ray at a low angle would be.
void RaycastAllAcross(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    PlaceField(static_cast<int>(state.range(0)));
    // The ray starts left of the first column and runs along row 0 at the height of the objects'
    // centres. With 1000 colliders that row holds 32 objects, from x = 0 to 93.
    engine::Ray ray({-5.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f});
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::RaycastAll(ray));
    state.SetItemsProcessed(state.iterations());
}

// One frame holding one fixed step with nothing moving: the cost of the colliders' change check.
void IdleFixedStep(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineSettings settings;
    // The fixed step equals the frame time passed to Step, which is what gives each frame one
    // fixed step.
    settings.fixedDeltaTime = 1.0 / 60;
    engine::Engine engine(settings);
    PlaceField(static_cast<int>(state.range(0)));
    // One step runs before timing, so work done only for newly added colliders stays out of the
    // figure.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    // Counting every collider in every step makes the item rate comparable between field sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One fixed step of a busy scene: 300 crates dropped in a heap onto a mesh floor, settling and
// sleeping as the run goes on, with 50 trigger zones on the ground.
void SettlingStep(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineSettings settings;
    settings.fixedDeltaTime = 0.02;
    engine::Engine engine(settings);
    auto* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::MeshCollider>()->mesh =
        engine::MeshFactory::CreatePlane(glm::vec2(60.0f), 30);
    for (int i = 0; i < 50; ++i) {
        auto* zone = engine::GameObject::Create("Zone");
        // The zones form 10 columns from x = -25 to 20 and 5 rows from z = -12 to 8. At height 0.5
        // and 1 unit tall, they stand on the floor.
        zone->GetTransform().SetPosition({(i % 10) * 5.0f - 25.0f, 0.5f, (i / 10) * 5.0f - 12.0f});
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->size = {2, 1, 2};
        box->isTrigger = true;
    }
    for (int i = 0; i < 300; ++i) {
        auto* crate = engine::GameObject::Create("Crate");
        // Two layers of 15 by 10 crates, with 0.5 units between neighbours. Crate 200 is column 5,
        // row 3 of the upper layer: (-3.5, 2.5, -2.5).
        crate->GetTransform().SetPosition(
            {(i % 15) * 1.5f - 11.0f, 1.0f + (i / 150) * 1.5f, ((i / 15) % 10) * 1.5f - 7.0f});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>();
    }
    // The scene is not rebuilt between iterations, so the mean mixes early falling steps with
    // later resting ones and depends on how many iterations run.
    for (auto _ : state) engine.Step(0.02);
    state.SetItemsProcessed(state.iterations());
}

// The floor of SettlingStep: the same heap, floor and zones in the bare library, stepped alone.
void SettlingStepBare(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    auto plane = engine::MeshFactory::CreatePlane(glm::vec2(60.0f), 30);
    btTriangleMesh triangles;
    const auto& positions = plane->Positions();
    const auto& indices = plane->Indices();
    // Adding 2 to the index, instead of subtracting from the unsigned size, keeps an empty list
    // from wrapping round and skips an incomplete last triangle.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto at = [&](std::uint32_t index) {
            return btVector3(positions[index].x, positions[index].y, positions[index].z);
        };
        triangles.addTriangle(at(indices[i]), at(indices[i + 1]), at(indices[i + 2]));
    }
    // The shape reads its triangles from the mesh object and does not copy them, so that object
    // must outlive it. The flag turns on compressed bounds in its tree.
    btBvhTriangleMeshShape floorShape(&triangles, true);
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    world.addCollisionObject(&floor);
    btBoxShape zoneShape(btVector3(1, 0.5f, 1));
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    for (int i = 0; i < 50; ++i) {
        auto zone = std::make_unique<btCollisionObject>();
        zone->setCollisionShape(&zoneShape);
        // This flag is the counterpart of isTrigger in SettlingStep: overlaps are still found, but
        // nothing is pushed.
        zone->setCollisionFlags(zone->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        zone->setWorldTransform(btTransform(
            btQuaternion::getIdentity(), btVector3((i % 10) * 5.0f - 25.0f, 0.5f, (i / 10) * 5.0f - 12.0f)));
        world.addCollisionObject(zone.get());
        zones.push_back(std::move(zone));
    }
    btBoxShape crateShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    // For mass 1 and side 1 this gives 1/6 about each axis. Left at zero, the inertia would keep
    // the crates from turning.
    crateShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> crates;
    for (int i = 0; i < 300; ++i) {
        // With no motion state, the body takes its starting place from the transform set on the
        // next line.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &crateShape, inertia);
        info.m_startWorldTransform.setOrigin(
            btVector3((i % 15) * 1.5f - 11.0f, 1.0f + (i / 150) * 1.5f, ((i / 15) % 10) * 1.5f - 7.0f));
        auto crate = std::make_unique<btRigidBody>(info);
        world.addRigidBody(crate.get());
        crates.push_back(std::move(crate));
    }
    // Zero substeps makes Bullet advance by exactly the 0.02 s given. A positive number would
    // switch to its own fixed substeps, 1/60 s by default, and no longer match SettlingStep.
    for (auto _ : state) world.stepSimulation(0.02f, 0);
    // The crates, zones and floor are declared after the world and so destroyed before it. They
    // must leave it first, or its destructor would reach freed objects.
    for (auto& crate : crates) world.removeRigidBody(crate.get());
    for (auto& zone : zones) world.removeCollisionObject(zone.get());
    world.removeCollisionObject(&floor);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(SettlingStepBare)->Unit(benchmark::kMicrosecond);
// Each engine benchmark and its bare partner need the same argument, since the comparison holds
// only for equal box counts.
BENCHMARK(RaycastDownBoxes)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastDownBoxesBare)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereCastDownBoxes)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereCastDownBoxesBare)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettlingStep)->Unit(benchmark::kMicrosecond);
// Two sizes ten times apart show how the cost grows with the field.
BENCHMARK(RaycastDown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastAllAcross)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFixedStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
