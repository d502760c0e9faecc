/*
 * Brings the game from nothing to its first scene inside the constructor, then steps it frame by
 * frame and ends it. The order of the constructor's steps matters: services are installed before
 * anything uses them, types are registered before the load-time initializers look at them, and
 * scenes load last. Failure is reported through the outcome member, which starts as Started and is
 * changed only when the first scene cannot be had.
 */
#include "game/startup/GameBoot.h"

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFiles.h"
#include "engine/platform/Browser.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/platform/OutsideSdks.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/TrustedClock.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/FrameLoop.h"
#include "game/services/Privacy.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"

// The parameter and the namespace are both called engine: before "::" the namespace is meant,
// before a dot the object.
GameBoot::GameBoot(engine::Engine& engine, engine::IPlatformBackend& screen, engine::TypeRegistry& registry,
                   GamePlatform platform, GameBootOptions options)
    : engine(engine), screen(screen), scenes(options.scenes) {
    // The store goes first: the clock and every manager below read and write through it.
    if (platform.store) engine::PreferenceStore::Set(std::move(platform.store));
    if (platform.clock) engine::TrustedClock::Set(std::move(platform.clock));
    if (options.seed) engine::Random::Global().Seed(*options.seed);

    engine::TypeRegistry::Install(&registry);
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    if (options.registerMoreTypes) options.registerMoreTypes(registry);
    if (scenes == SceneSource::Files) engine::InstallSceneSource();
    if (platform.sdkCalls) engine::OutsideSdks::RecordInto(platform.sdkCalls);
    if (platform.browser) engine::Browser::Set(std::move(platform.browser));
    if (options.runLoadTimeInitializers) Zelk::RunLoadTimeInitializers();
    for (auto& [path, builder] : options.codeScenes)
        engine::SceneManager::RegisterScene(path, std::move(builder));
    // Comes after the initializers and before the first scene, because the privacy requests run
    // once that scene is up and would otherwise put the question.
    if (options.acceptTerms) Zelk::Privacy::GDPRManager::UpdateConsentState(true);
    if (options.onPhaseEnded) options.onPhaseEnded("types and load-time initializers");

    // With no first scene the boot ends here as Started, and the "first scene" phase is never
    // announced.
    if (options.firstScene.kind == FirstScene::Kind::None) return;
    if (options.firstScene.kind == FirstScene::Kind::BuildListFirst) {
        if (engine::SceneManager::BuildList().empty()) {
            outcome = Outcome::NoSceneToPlay;
            return;
        }
        firstSceneName = engine::SceneManager::BuildList().front();
        engine::SceneManager::LoadScene(0);
    } else {
        firstSceneName = options.firstScene.name;
        engine::SceneManager::LoadScene(firstSceneName);
    }
    // Finishing the frame carries out the load requested above, so the check below sees the new
    // scene.
    engine.FinishFrame();
    if (options.onPhaseEnded) options.onPhaseEnded("first scene");
    if (!ActiveSceneLoaded()) outcome = Outcome::FirstSceneMissing;
}

bool GameBoot::LoadScene(const std::string& nameOrPath) {
    engine::SceneManager::LoadScene(nameOrPath);
    engine.FinishFrame();
    return ActiveSceneLoaded();
}

bool GameBoot::ActiveSceneLoaded() const {
    // A scene file that is missing still leaves a scene by its name, with nothing in it.
    if (scenes == SceneSource::Files && engine::LastSceneFileWasMissing()) return false;
    // An active scene without a name counts as none loaded.
    return !engine::SceneManager::ActiveScene().Name().empty();
}

bool GameBoot::Step(engine::Renderer* renderer) {
    return engine::RunFrame(screen, engine, renderer);
}

void GameBoot::Quit() {
    // Keeps a second quit from running the quit save again.
    if (engine.QuitRequested()) return;
    engine.PostQuit();
    // A frame of no time: the quit reaches every manager (the quit save) before anything moves on.
    engine.Step(0);
}
