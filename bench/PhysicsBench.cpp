// Physics queries and steps over a field of static colliders (a grid of crates, trees and rocks), so
// later changes show what a ray cast and an idle fixed step cost as scenery grows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"
#include "physics/SphereCollider.h"

namespace {

// N colliders on a square grid 3 units apart on the ground, kinds taking turns.
void PlaceField(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        auto* object = engine::GameObject::Create("Scenery");
        object->GetTransform().SetPosition({(i % side) * 3.0f, 0.5f, (i / side) * 3.0f});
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
    engine::Ray ray({-5.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f});
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::RaycastAll(ray));
    state.SetItemsProcessed(state.iterations());
}

// One frame holding one fixed step with nothing moving: the cost of the colliders' change check.
void IdleFixedStep(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineSettings settings;
    settings.fixedDeltaTime = 1.0 / 60;
    engine::Engine engine(settings);
    PlaceField(static_cast<int>(state.range(0)));
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(RaycastDown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastAllAcross)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFixedStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
