#pragma once

// The game as the program starts it, for benchmarks that run the shipped scenes and templates: booted
// through GameBoot on the resources folder's scenes, every type registered, the load-time initializers
// run, on a fake clock and a phone-sized headless screen (540 x 960 pixels at 160 dots per inch), with
// a memory store holding whatever the benchmark seeds into it first. The player is a returning one
// who accepted the terms, so no consent question covers the scene being measured.
#include <memory>
#include <string>
#include <utility>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/GameBoot.h"

namespace bench_support {

// A phone's screen, headless; render for a benchmark that draws.
inline engine::HeadlessBackendOptions PhoneScreen(bool render = false) {
    engine::HeadlessBackendOptions screen;
    screen.render = render;
    screen.dpi = 160.0f;
    return screen;
}

class BenchGame {
public:
    explicit BenchGame(std::unique_ptr<engine::MemoryPreferenceStore> store =
                           std::make_unique<engine::MemoryPreferenceStore>(),
                       engine::HeadlessBackendOptions screenOptions = PhoneScreen()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        RegisterEngineStaticResets();
        engine::StaticResets::RunAll();
        screen = std::make_unique<engine::HeadlessBackend>(screenOptions);
        if (!screen->Init()) return;
        engine::EngineSettings settings;
        settings.resourcesPath = engine::ResourcesFolder();
        engine = std::make_unique<engine::Engine>(settings);
        registry = std::make_unique<engine::TypeRegistry>();
        GamePlatform platform;
        platform.store = std::move(store);
        platform.clock = std::make_unique<engine::FakeClock>();
        GameBootOptions options;
        options.scenes = SceneSource::Files;
        options.firstScene = FirstScene::None();
        options.acceptTerms = true;
        boot =
            std::make_unique<GameBoot>(*engine, *screen, *registry, std::move(platform), std::move(options));
    }
    ~BenchGame() {
        boot.reset();
        engine.reset();
        engine::StaticResets::RunAll();
        engine::TypeRegistry::Install(nullptr);
        screen.reset();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the screen could not start (no video driver for one that draws): nothing else is up.
    bool Started() const { return boot != nullptr; }
    // Loads the shipped scene at once, as the program loads its first.
    bool LoadScene(const std::string& name) { return boot->LoadScene(name); }
    // One frame as the program runs it, drawn when given a renderer.
    void Step(engine::Renderer* renderer = nullptr) { boot->Step(renderer); }

    std::unique_ptr<engine::HeadlessBackend> screen;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::TypeRegistry> registry;
    std::unique_ptr<GameBoot> boot;
};

}  // namespace bench_support
