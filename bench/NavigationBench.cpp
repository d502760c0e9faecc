// Navigation on an island-sized scene: building the mesh of a 120 x 120 m rolling terrain with rocks on
// it, and one frame of a crowd of 50 agents criss-crossing it.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kSide = 120.0f;  // metres
constexpr int kCells = 120;      // terrain quads per side: a metre each

// A gently rolling ground: heights within a metre and a half, slopes well under the walkable limit.
std::shared_ptr<engine::Mesh> Terrain() {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            const float px = (x / static_cast<float>(kCells) - 0.5f) * kSide;
            const float pz = (z / static_cast<float>(kCells) - 0.5f) * kSide;
            positions.emplace_back(px, 0.8f * std::sin(px * 0.11f) * std::cos(pz * 0.07f), pz);
        }
    const auto row = static_cast<std::uint32_t>(kCells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(kCells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(kCells); ++x) {
            const std::uint32_t a = z * row + x;
            // Front faces up: cross(b - a, c - a) points along +y.
            indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// The island: terrain and 40 rocks (boxes) scattered on it, under one surface that does not build yet.
engine::NavMeshSurface* Island() {
    auto* root = engine::GameObject::Create("Island");
    root->SetActive(false);
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    surface->buildOnCreate = false;
    auto* ground = engine::GameObject::Create("Terrain", &root->GetTransform());
    ground->AddComponent<engine::MeshRenderer>()->mesh = Terrain();
    auto rock = engine::MeshFactory::CreateBox({2, 2, 2});
    for (int i = 0; i < 40; ++i) {
        auto* object = engine::GameObject::Create("Rock", &root->GetTransform());
        object->GetTransform().SetPosition({((i * 37) % 100) - 50.0f, 0.5f, ((i * 53) % 100) - 50.0f});
        object->AddComponent<engine::MeshRenderer>()->mesh = rock;
    }
    root->SetActive(true);
    return surface;
}

void BuildIslandNavMesh(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    engine::NavMeshSurface* surface = Island();
    surface->cellSize = static_cast<float>(state.range(0)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        surface->BuildNavMesh();
        polygons = engine::NavMesh::PolygonCount();
    }
    state.counters["polygons"] = polygons;
}

// The floor of the build: Recast and Detour alone on the same triangles, without gathering them.
void BuildIslandNavMeshBare(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    engine::NavMeshSurface* surface = Island();
    engine::NavGeometry geometry;
    surface->CollectGeometry(geometry);
    engine::NavBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::BuildNavMeshData(geometry, settings, error));
}

// The alternative to building at load: the same mesh baked to a file and read back.
void LoadBakedIslandNavMesh(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    engine::NavMeshSurface* surface = Island();
    surface->cellSize = 0.3f;
    const std::string file = (std::filesystem::temp_directory_path() / "merge-isle-bench.navmesh").string();
    surface->BakeTo(file);
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMeshData::Load(file, error));
    std::filesystem::remove(file);
}

void CrowdOf50(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineSettings settings;
    settings.fixedDeltaTime = 1.0;  // no fixed steps in the way of the measurement
    engine::Engine engine(settings);
    engine::NavMeshSurface* surface = Island();
    surface->cellSize = 0.3f;
    surface->BuildNavMesh();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        auto* object = engine::GameObject::Create("Agent");
        object->GetTransform().SetPosition({(i % 10) * 8.0f - 40.0f, 0.0f, (i / 10) * 8.0f - 20.0f});
        agents.push_back(object->AddComponent<engine::NavMeshAgent>());
    }
    engine.Step(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        // New destinations across the island now and then, so paths are planned as well as followed.
        if (frame++ % 120 == 0)
            for (std::size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination({-agents[i]->GetTransform().Position().x, 0.0f,
                                           50.0f - static_cast<float>((i * 13 + frame) % 100)});
        engine.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}

// The floor of CrowdOf50: the library's crowd on the same mesh with the same agents and destinations.
void CrowdOf50Bare(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    engine::NavMeshSurface* surface = Island();
    engine::NavGeometry geometry;
    surface->CollectGeometry(geometry);
    engine::NavBuildSettings settings;
    settings.cellSize = 0.3f;
    std::string error;
    auto data = engine::BuildNavMeshData(geometry, settings, error);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(256, 4.0f, data->mesh);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(data->mesh, 2048);
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    std::vector<int> agents;
    for (int i = 0; i < 50; ++i) {
        const float start[3] = {(i % 10) * 8.0f - 40.0f, 0.0f, (i / 10) * 8.0f - 20.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(start, extents, &filter, &ref, nearest);
        agents.push_back(crowd->addAgent(nearest, &params));
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 120 == 0)
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const dtCrowdAgent* agent = crowd->getAgent(agents[i]);
                const float target[3] = {-agent->npos[0], 0.0f,
                                         50.0f - static_cast<float>((i * 13 + frame) % 100)};
                dtPolyRef ref = 0;
                float nearest[3];
                query->findNearestPoly(target, extents, &filter, &ref, nearest);
                crowd->requestMoveTarget(agents[i], ref, nearest);
            }
        crowd->update(1.0f / 60.0f, nullptr);
    }
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * 50);
}

}  // namespace

// Cell sizes in centimetres.
BENCHMARK(BuildIslandNavMesh)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildIslandNavMeshBare)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBakedIslandNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdOf50)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdOf50Bare)->Unit(benchmark::kMicrosecond);
