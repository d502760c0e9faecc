// Particle systems and the shadow pass on the software GL renderer (Mesa llvmpipe through the headless
// backend's offscreen context), at the sizes the island uses; and the shipped island's frame at each
// render quality beside a floor drawn in the same run: the same world triangles in one bare program,
// one draw call, no shadows, sky, particles or HUD.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// An engine drawing offscreen at a phone's size; null renderer when no GL context could be made.
struct OffscreenWorld {
    explicit OffscreenWorld(bool render) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        RegisterEngineStaticResets();
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>();
        if (!render) return;
        engine::HeadlessBackendOptions options;
        options.render = true;
        options.width = 540;   // pixels
        options.height = 960;  // pixels
        backend = std::make_unique<engine::HeadlessBackend>(options);
        if (!backend->Init()) return;
        engine::Screen::SetSize(options.width, options.height);
        renderer = std::make_unique<engine::Renderer>();
    }
    ~OffscreenWorld() {
        renderer.reset();
        engine.reset();
        engine::StaticResets::RunAll();
        backend.reset();
    }

    // One frame: the engine step, then (when drawing) the picture, waited for so the GPU's share counts.
    void Frame() {
        engine->Step(FrameSeconds);
        if (!renderer) return;
        renderer->Render();
        glFinish();
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Renderer> renderer;
};

engine::Camera& IslandCamera() {
    auto* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({0, 16, -14});
    eye->GetTransform().LookAt({0, 0, 2});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::Sky;
    camera->farClipPlane = 300.0f;
    return *camera;
}

// 20 looping systems, each holding 200 particles once warmed up: 200 a second living 1 s.
void AddParticleSystems() {
    for (int i = 0; i < 20; ++i) {
        auto* object = engine::GameObject::Create("Effect " + std::to_string(i));
        object->SetActive(false);
        object->GetTransform().SetPosition({(i % 5) * 3.0f - 6.0f, 1.0f, (i / 5) * 3.0f - 4.0f});
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->rateOverTime = 200;
        system->startLifetime = 1.0f;
        system->startSpeed = {1.0f, 3.0f};
        system->startSize = {0.1f, 0.3f};
        system->maxParticles = 200;
        system->gravityModifier = 0.5f;
        system->shape.type = engine::ParticleShapeType::Hemisphere;
        system->shape.radius = 0.3f;
        system->colorOverLifetime.keys = {{0.0f, engine::Color::White}, {1.0f, {1, 1, 1, 0}}};
        system->sizeOverLifetime = engine::Curve::Linear(0, 1, 1, 0.2f);
        object->SetActive(true);
    }
}

int LiveParticles() {
    int count = 0;
    for (auto* drawable : engine::Drawable::Registered())
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(drawable)) count += system->ParticleCount();
    return count;
}

// Arg 0: the particles simulated only; arg 1: simulated and drawn; arg 2: the drawn frame with the
// systems switched off, the floor the drawn figure stands on.
void ParticleFrame(benchmark::State& state) {
    OffscreenWorld world(state.range(0) >= 1);
    if (state.range(0) >= 1 && !world.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    IslandCamera();
    AddParticleSystems();
    for (int i = 0; i < 90; ++i) world.Frame();  // warmed up to a steady 200 each
    int particles = LiveParticles();
    if (state.range(0) == 2)
        for (auto* drawable : std::vector<engine::Drawable*>(engine::Drawable::Registered()))
            if (dynamic_cast<engine::ParticleSystem*>(drawable)) drawable->GetGameObject().SetActive(false);
    for (auto _ : state) world.Frame();
    state.counters["particles"] = particles;
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(particles),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * particles);
}

// The island at full size: a 120 m ground of 60 x 60 cells and 300 primitives spread over it (trees,
// rocks, crates), under a sun. Args: the shadow map's side in pixels (0: no shadows); the difference
// from the frame without is what the shadow pass costs.
void IslandFrame(benchmark::State& state) {
    OffscreenWorld world(true);
    if (!world.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    IslandCamera();
    auto* sun = engine::GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->shadows = state.range(0) > 0 ? engine::LightShadows::Soft : engine::LightShadows::None;
    engine::RenderSettings::shadows.resolution = static_cast<int>(state.range(0));
    engine::RenderSettings::fog.mode = engine::FogMode::Linear;

    auto* ground = engine::GameObject::Create("Ground");
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    groundRenderer->mesh = engine::MeshFactory::CreatePlane({120, 120}, 60);
    groundRenderer->material = engine::Material::Create({0.4f, 0.7f, 0.3f, 1});
    groundRenderer->castShadows = false;  // flat ground shades nothing; it only receives

    engine::Random random(5);
    const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Box, engine::PrimitiveType::Sphere,
                                           engine::PrimitiveType::Cylinder, engine::PrimitiveType::Cone};
    for (int i = 0; i < 300; ++i) {
        auto* object = engine::GameObject::Create("Prop");
        float scale = random.Range(0.5f, 2.5f);
        object->GetTransform().SetPosition(
            {random.Range(-58.0f, 58.0f), scale * 0.5f, random.Range(-58.0f, 58.0f)});
        object->GetTransform().SetLocalScale(glm::vec3(scale));
        auto* prop = object->AddComponent<engine::MeshRenderer>();
        prop->mesh = engine::MeshFactory::Primitive(kinds[i % 4]);
        prop->material = engine::Material::Create(engine::Color::FromHSV(random.Value(), 0.5f, 0.8f));
    }
    for (int i = 0; i < 3; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["shadow_casters"] = world.renderer->LastFrameStats().shadowCasters;
    state.counters["draw_calls"] = world.renderer->LastFrameStats().drawCalls;
    // Everything the frame handed to GL: the shadow map's draws and the sky's included.
    const engine::GpuCounters& issued = world.renderer->LastFrameStats().issued;
    state.counters["gl_draw_calls"] = static_cast<double>(issued.drawCalls);
    state.counters["program_binds"] = static_cast<double>(issued.programs);
    state.counters["triangles"] = static_cast<double>(issued.triangles);
}

// A scene build's share of registering drawables: N mesh renderers enabled, then torn down. Time per
// drawable should stay flat as N grows.
void RegisterDrawables(benchmark::State& state) {
    OffscreenWorld world(false);
    const auto count = static_cast<int>(state.range(0));
    const auto mesh = engine::MeshFactory::Primitive(engine::PrimitiveType::Box);
    std::vector<engine::GameObject*> objects(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) objects[static_cast<std::size_t>(i)] = engine::GameObject::Create("Prop");
    for (auto _ : state) {
        for (engine::GameObject* object : objects) object->AddComponent<engine::MeshRenderer>()->mesh = mesh;
        state.PauseTiming();
        for (engine::GameObject* object : objects)
            engine::Destroy(object->GetComponent<engine::MeshRenderer>());
        world.engine->Step(FrameSeconds);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The shipped island in the game's own start, drawn at 540 x 960 pixels offscreen.
struct DrawnIsland {
    explicit DrawnIsland(engine::QualityLevel quality = engine::QualityLevel::High)
        : game(std::make_unique<engine::MemoryPreferenceStore>(), bench_support::PhoneScreen(true)) {
        // After the game's start, whose static resets put the quality back to high.
        engine::RenderQuality::Force(quality);
        if (!game.Started() || !game.LoadScene("Island")) return;
        renderer = std::make_unique<engine::Renderer>();
        // Past the first frame (which goes without shadows) and the items' first bursts.
        for (int i = 0; i < 10; ++i) game.Step(renderer.get());
    }
    void Frame() const {
        renderer->Render();
        glFinish();
    }
    bench_support::BenchGame game;
    std::unique_ptr<engine::Renderer> renderer;
};

void CountFrame(benchmark::State& state, const engine::RenderStats& stats) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["gl_draw_calls"] = static_cast<double>(stats.issued.drawCalls);
    state.counters["program_binds"] = static_cast<double>(stats.issued.programs);
    state.counters["triangles"] = static_cast<double>(stats.issued.triangles);
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// Arg: the quality level (0 low, 1 medium, 2 high). The frame's draws only: the game is not stepped.
void IslandSceneFrame(benchmark::State& state) {
    DrawnIsland island(static_cast<engine::QualityLevel>(state.range(0)));
    if (!island.renderer) {
        state.SkipWithError("no offscreen GL context or no island scene");
        return;
    }
    for (auto _ : state) island.Frame();
    CountFrame(state, island.renderer->LastFrameStats());
}

GLuint CompileStage(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Every world mesh the island's camera sees, moved into the world, as one position and normal list.
std::vector<float> SeenWorldTriangles(const engine::Camera& camera) {
    const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
    auto visible = [&](const engine::Bounds& bounds) {
        auto row = [&](int i) {
            return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                             viewProjection[3][i]);
        };
        const glm::vec4 planes[] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (const glm::vec4& plane : planes) {
            const glm::vec3 normal(plane);
            if (glm::dot(normal, bounds.center) + plane.w + glm::dot(glm::abs(normal), bounds.extents) < 0.0f)
                return false;
        }
        return true;
    };
    std::vector<float> vertices;
    for (engine::Drawable* drawable : engine::Drawable::Registered()) {
        auto* shape = dynamic_cast<engine::MeshRenderer*>(drawable);
        if (!shape || !shape->mesh || !shape->IsActiveAndEnabled() ||
            !camera.LayerVisible(shape->GetGameObject().Layer()) || !visible(shape->WorldBounds()))
            continue;
        const glm::mat4 model = shape->GetTransform().LocalToWorldMatrix();
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(model)));
        const engine::Mesh& mesh = *shape->mesh;
        for (std::uint32_t index : mesh.Indices()) {
            const glm::vec3 p = glm::vec3(model * glm::vec4(mesh.Positions()[index], 1.0f));
            const glm::vec3 n =
                index < mesh.Normals().size() ? turn * mesh.Normals()[index] : glm::vec3(0.0f, 1.0f, 0.0f);
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
    }
    return vertices;
}

// The floor: the triangles the island's camera sees, in one bare lit program and one draw call into
// a frame of the same size, depth-tested, no shadows.
void IslandSceneFloor(benchmark::State& state) {
    DrawnIsland island;
    engine::Camera* camera = engine::Camera::Main();
    if (!island.renderer || !camera) {
        state.SkipWithError("no offscreen GL context or no island scene");
        return;
    }
    const std::vector<float> vertices = SeenWorldTriangles(*camera);
    GLuint program = glCreateProgram();
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() { vNormal = aNormal; gl_Position = uViewProjection * vec4(aPosition, 1.0); })");
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.3 + 0.7 * max(dot(normalize(vNormal), vec3(0.5, 0.7, -0.4)), 0.0)), 1.0); })");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
        reinterpret_cast<const void*>(3 * sizeof(float)));  // NOLINT(performance-no-int-to-ptr)
    engine::RenderTexture target(540, 960);
    const auto count = static_cast<GLsizei>(vertices.size() / 6);
    const glm::mat4 viewProjection = camera->ViewProjectionMatrix();
    for (auto _ : state) {
        target.BindAsTarget();
        glViewport(0, 0, 540, 960);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                           &viewProjection[0][0]);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glFinish();
    }
    state.counters["draw_calls"] = 1;
    const int triangles = count / 3;
    state.counters["triangles"] = triangles;
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

// The island's draw calls as its dressing grows: each step adds the dressing again, static.
void IslandDrawCallsWithDressing(benchmark::State& state) {
    DrawnIsland island;
    if (!island.renderer) {
        state.SkipWithError("no offscreen GL context or no island scene");
        return;
    }
    std::vector<engine::GameObject*> dressing;
    for (const char* group : {"Trees", "Rocks"})
        if (auto* found = engine::GameObject::Find(group)) dressing.push_back(found);
    for (int copy = 1; copy < state.range(0); ++copy)
        for (engine::GameObject* group : dressing) {
            auto* twin = engine::Instantiate(*group, group->GetTransform().Parent());
            twin->GetTransform().SetPosition(group->GetTransform().Position() +
                                             glm::vec3(0.3f * static_cast<float>(copy), 0.0f, 0.0f));
        }
    island.Frame();
    for (auto _ : state) island.Frame();
    CountFrame(state, island.renderer->LastFrameStats());
    state.counters["static_pieces"] = engine::StaticBatches::MemberCount();
}

}  // namespace

// Wall time: most of a software renderer's frame runs on its own threads.
BENCHMARK(IslandSceneFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IslandSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IslandDrawCallsWithDressing)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(RegisterDrawables)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(IslandFrame)->Arg(0)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
