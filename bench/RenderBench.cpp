// Particle systems and the shadow pass on the software GL renderer (Mesa llvmpipe through the headless
// backend's offscreen context), at the sizes the island uses.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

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

}  // namespace

BENCHMARK(RegisterDrawables)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(IslandFrame)->Arg(0)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
