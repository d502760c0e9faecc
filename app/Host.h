#pragma once

#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/StartupPhases.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/GameBoot.h"

class DevelopmentClock;

namespace engine {
class Engine;
class FakeClock;
class IPlatformBackend;
class Renderer;
class SqlitePreferenceStore;
}  // namespace engine

// What the game runs on: the data folder, locked for this one game; the backend (a window, or headless);
// the engine; the preference store and the trusted clock; and the game booted on them. Torn down in
// the reverse order: renderer, game, engine, backend, lock.
class Host {
public:
    Host(const Options& options, StartupPhases& startup);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Locks the data folder, starts the backend, the engine, the store and the clock, and boots the
    // game up to its first scene. False, with the reason told, when the game cannot start.
    bool Start();
    // The renderer, on a backend with graphics; made once the first scene is up.
    void OpenRenderer();

    // Ends the run on a quit signal that arrived since the last frame.
    void QuitOnSignal();
    // One frame, drawn when asked to and able to; a clock started by --clock then moves with it. False
    // once the game was asked to quit.
    bool Step(bool draw);
    // Ends the run the way a player's quit does, unless the player quit already.
    void Quit();

    engine::Engine& GetEngine() { return *engine; }
    engine::IPlatformBackend& Backend() { return *backend; }
    engine::Renderer* Renderer() { return renderer.get(); }
    // The clock started by --clock; null otherwise.
    engine::FakeClock* FixedStartClock() { return fakeClock; }
    // The development build's clock that the tester can move on; null otherwise.
    DevelopmentClock* DevClock() { return developmentClock; }
    // StateHash (app/Replay.h) of every saved key and value: as the run started, and now.
    const std::string& StartStateHash() const { return startStateHash; }
    std::string StateHash() const;

private:
    std::unique_ptr<engine::IPlatformBackend> MakeBackend() const;
    // The store on disk, the trusted clock and the desktop's outside services.
    GamePlatform MakePlatform();
    // A message the player must read before the game ends: on standard error, and in a window also as
    // a message box.
    void TellPlayer(const std::string& text) const;

    const Options& options;
    StartupPhases& startup;
    std::filesystem::path dataFolder;
    bool progressKept = false;  // the store is on disk, so what is played is kept
    bool runsInMemory = false;  // the folder could not be locked, so nothing is written to it
    std::unique_ptr<engine::DataFolderLock> folderLock;
    std::unique_ptr<engine::IPlatformBackend> backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::Renderer> renderer;
    engine::FakeClock* fakeClock = nullptr;
    DevelopmentClock* developmentClock = nullptr;
    engine::SqlitePreferenceStore* store = nullptr;  // owned by the game's platform
    std::string startStateHash;
};
