#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/TrustedClock.h"

namespace engine {
class Engine;
class IPlatformBackend;
class ISdkCallSink;
class Renderer;
class TypeRegistry;
}  // namespace engine

// The platform services the program hands the game. A member left null keeps what is installed
// already: after a static reset that is an in-memory store, a clock anchored in memory for the run,
// the browser that only logs and outside SDKs that record into memory.
struct GamePlatform {
    std::unique_ptr<engine::IPreferenceStore> store;
    std::unique_ptr<engine::ITrustedClock> clock;
    std::unique_ptr<engine::IBrowser> browser;
    // Where the stand-ins of the outside SDKs write what the game would send.
    std::shared_ptr<engine::ISdkCallSink> sdkCalls;
};

// Where the scenes come from.
enum class SceneSource {
    // The resources folder's scene files, in the order of its build list: the shipped game.
    Files,
    // Only the scenes built by code that GameBootOptions::codeScenes names.
    Code,
};

// The scene the boot loads last: the build list's first (as the program starts), one named, or none
// (the caller loads one later with GameBoot::LoadScene, or plays without).
struct FirstScene {
    enum class Kind { BuildListFirst, Named, None };
    Kind kind = Kind::BuildListFirst;
    std::string name;  // with Named: a scene name or resources path

    static FirstScene BuildListFirst() { return {}; }
    static FirstScene Named(std::string name) { return {Kind::Named, std::move(name)}; }
    static FirstScene None() { return {Kind::None, {}}; }
};

// What differs between the ways the game is started. Each caller chooses every one of them; the
// defaults are the program's.
struct GameBootOptions {
    SceneSource scenes = SceneSource::Files;
    // With SceneSource::Code: each path and its builder, in build-list order; registered once the
    // load-time initializers have run.
    std::vector<std::pair<std::string, engine::SceneBuilder>> codeScenes;
    FirstScene firstScene;
    // Off for a caller that wants the game's types without its managers running: a tool that reads a
    // scene's data, a fuzz target or a benchmark of one layer.
    bool runLoadTimeInitializers = true;
    // The player's consent recorded as a tap on "Accept" would, so no consent question covers the
    // scene: for runs that are not about the first start.
    bool acceptTerms = false;
    // Seeds the game's random source before anything draws from it, so a run can be repeated.
    std::optional<std::uint64_t> seed;
    // Types of the caller's own (test records, their save owners), registered after the game's and
    // before the load-time initializers, so the initializers see them as the game's.
    std::function<void(engine::TypeRegistry&)> registerMoreTypes;
    // Told as each of the boot's phases ends, by name: "types and load-time initializers", "first
    // scene" (the program's start-up timings).
    std::function<void(const std::string& phase)> onPhaseEnded;
};

// The one way the game starts, for the program, its tests, benchmarks and tools: installs the store,
// clock and services it is given, registers every type in the registry it is given, runs the
// load-time initializers and loads the first scene; then runs frames the way the program does, on the
// screen it is given (a window, or headless with input fed from code).
//
// The engine, screen and registry are the caller's and outlive the boot. What it installs stays
// installed until the next static reset.
class GameBoot {
public:
    enum class Outcome {
        Started,            // the first scene is up (or none was asked for)
        NoSceneToPlay,      // the build list names no scene
        FirstSceneMissing,  // the first scene did not load
    };

    GameBoot(engine::Engine& engine, engine::IPlatformBackend& screen, engine::TypeRegistry& registry,
             GamePlatform platform, GameBootOptions options);
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    Outcome Result() const { return outcome; }
    // The first scene's name as it was asked for: the build list's first when none was named.
    const std::string& FirstSceneName() const { return firstSceneName; }

    // Loads a scene at once, as the first one is loaded: its objects exist and have run their
    // on-creation calls; their before-the-first-frame calls wait for the next frame. False when it
    // did not load.
    bool LoadScene(const std::string& nameOrPath);

    // One frame as the program runs it: an input frame from the screen, the engine stepped by the
    // screen's frame time, and, given a renderer on a screen with graphics, the frame drawn and
    // presented. False once the game was asked to quit.
    bool Step(engine::Renderer* renderer = nullptr);
    // Ends the run the way a player's quit does (the quit save) unless a quit was asked already.
    void Quit();

    engine::Engine& GetEngine() { return engine; }
    engine::IPlatformBackend& Screen() { return screen; }

private:
    bool ActiveSceneLoaded() const;

    engine::Engine& engine;
    engine::IPlatformBackend& screen;
    SceneSource scenes;
    Outcome outcome = Outcome::Started;
    std::string firstSceneName;
};
