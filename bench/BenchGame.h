#pragma once

// The game as the program starts it, for benchmarks that run the shipped scenes and templates: the
// engine on the resources folder, every type registered, the load-time initializers run, a fake clock,
// a phone-sized dpi and a memory store holding whatever the benchmark seeds into it first. The player is
// a returning one who accepted the terms, so no consent question covers the scene being measured.
#include <memory>
#include <utility>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/data/SceneFiles.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/Privacy.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"

namespace bench_support {

class BenchGame {
public:
    explicit BenchGame(std::unique_ptr<engine::MemoryPreferenceStore> store =
                           std::make_unique<engine::MemoryPreferenceStore>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        RegisterEngineStaticResets();
        engine::StaticResets::RunAll();
        engine::EngineSettings settings;
        settings.resourcesPath = engine::ResourcesFolder();
        engine = std::make_unique<engine::Engine>(settings);
        engine::PreferenceStore::Set(std::move(store));
        engine::FakeClock::Install();
        engine::Screen::SetDpi(160.0f);
        registry = std::make_unique<engine::TypeRegistry>();
        engine::TypeRegistry::Install(registry.get());
        RegisterEngineTypes(*registry);
        RegisterGameTypes(*registry);
        engine::InstallSceneSource();
        Zelk::RunLoadTimeInitializers();
        Zelk::Privacy::GDPRManager::UpdateConsentState(true);
    }
    ~BenchGame() {
        engine.reset();
        engine::StaticResets::RunAll();
        engine::TypeRegistry::Install(nullptr);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::TypeRegistry> registry;
};

}  // namespace bench_support
