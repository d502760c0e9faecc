/*
 * Builds what the game runs on, steps it and takes it down. Start goes in a fixed order: the
 * folder lock decides whether the run may write, then come the backend, the engine, the store and
 * clock, and last the boot, which takes ownership of the store and clock. Host keeps plain
 * pointers to those so that it can move the clock and hash the saves while the game runs. Start
 * must succeed before OpenRenderer, Step or Quit, which use the backend or the boot unchecked.
 */
#include "app/Host.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "app/DevOverlay.h"
#include "app/PlatformServices.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/LinuxTrustedClock.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/WindowBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenNotice.h"

namespace {

// Told on the screen when the save file cannot be used this session.
constexpr const char* kProgressNotKeptNotice =
    "Your progress cannot be saved right now and will not be kept when you quit.";

}  // namespace

// Both arguments are kept by reference, so they must outlive the host.
Host::Host(const Options& options, StartupPhases& startup) : options(options), startup(startup) {}

Host::~Host() {
    // Resetting an empty pointer does nothing, so this order also serves a Start that stopped
    // early; only the backend needs a test, being null when the lock was refused. The lock is
    // released last, after the game and its store are gone, because folderLock is declared before
    // the other owning members and members are destroyed in reverse.
    renderer.reset();
    boot.reset();
    engine.reset();
    if (backend) backend->Shutdown();
}

bool Host::Start() {
    // One game per data folder, settled before anything opens a window or a file in it.
    dataFolder = engine::ResolvePersistentDataFolder(options.dataDir);
    engine::DataFolderLock::Result lockResult;
    std::string lockProblem;
    folderLock = engine::DataFolderLock::TryAcquire(dataFolder, lockResult, lockProblem);
    // Only a folder held by another game ends the run here. Any other failure leaves folderLock
    // null, and the run goes on in memory.
    if (lockResult == engine::DataFolderLock::Result::HeldElsewhere) {
        TellPlayer("Merge Isle is already running with the saves in " + dataFolder.string() +
                   ". Quit that game before starting another.");
        return false;
    }
    // Without the lock nothing tells this game from a second one on the same saves, and two writers
    // would each overwrite the other's progress: the run reads the saves and keeps nothing.
    runsInMemory = !folderLock && !dataFolder.empty();
    if (runsInMemory)
        engine::Log::Warning(
            "The data folder cannot be locked ({}); this run reads the saves in {} but never writes "
            "them: it runs in memory and its progress is not kept",
            lockProblem, dataFolder.string());

    backend = MakeBackend();
    if (!backend->Init()) {
        std::cerr << "merge-isle: the " << backend->Name() << " backend could not start\n";
        return false;
    }
    startup.Mark("backend (" + backend->Name() + ")");

    engine::EngineSettings settings;
    settings.development = options.development;
    settings.resourcesPath =
        options.resources.empty() ? engine::ResourcesFolder() : std::filesystem::path(options.resources);
    settings.persistentDataPath = dataFolder;
    engine = std::make_unique<engine::Engine>(settings);
    startup.Mark("engine");

    // Must come before the boot: it also sets progressKept, which the notice below depends on, and
    // the start hash. Moving the platform into the boot moves its owning pointers, not the
    // objects, so the plain pointers kept here stay good.
    GamePlatform platform = MakePlatform();
    GameBootOptions bootOptions;
    bootOptions.scenes = SceneSource::Files;
    bootOptions.firstScene =
        options.scene.empty() ? FirstScene::BuildListFirst() : FirstScene::Named(options.scene);
    bootOptions.acceptTerms = options.acceptTerms;
    bootOptions.seed = options.seed;
    bootOptions.onPhaseEnded = [this](const std::string& phase) { startup.Mark(phase); };
    boot = std::make_unique<GameBoot>(*engine, *backend, engine::TypeRegistry::Instance(),
                                      std::move(platform), std::move(bootOptions));
    if (boot->Result() == GameBoot::Outcome::NoSceneToPlay) {
        engine::Log::Error("The build list names no scene; nothing to play");
        return false;
    }
    if (boot->Result() == GameBoot::Outcome::FirstSceneMissing) {
        engine::Log::Error("The first scene did not load");
        TellPlayer("The first scene, " + boot->FirstSceneName() +
                   ", could not be loaded; the game cannot start.");
        return false;
    }
    if (!progressKept) engine::ShowScreenNotice(kProgressNotKeptNotice);
    return true;
}

void Host::OpenRenderer() {
    if (backend->HasGraphics()) renderer = std::make_unique<engine::Renderer>();
}

void Host::QuitOnSignal() {
    // Zero means no signal came. The test of QuitRequested keeps a signal that is still reported
    // in later frames from posting a second quit.
    if (int signal = engine::ReceivedQuitSignal(); signal != 0 && !engine->QuitRequested()) {
        engine::Log::Info("Quitting on signal {}", signal);
        engine->PostQuit();
    }
}

bool Host::Step(bool draw) {
    const bool going = boot->Step(draw ? renderer.get() : nullptr);
    // Moved after the frame, so the game reads the same instant throughout a frame. Unscaled time
    // is used so that a slowed or paused game does not hold the clock back: three frames of 0.02 s
    // move it 0.06 s.
    if (going && fakeClock) fakeClock->AdvanceSeconds(engine->GetTime().unscaledDeltaTime);
    return going;
}

void Host::Quit() {
    boot->Quit();
}

std::unique_ptr<engine::IPlatformBackend> Host::MakeBackend() const {
    if (options.headless) {
        engine::HeadlessBackendOptions headless;
        headless.render = !options.screenshot.empty();
        // A phone-sized screen: 540 x 960 pixels at 160 dots per inch is 3.4 by 6 inches, so touch
        // distances measured in inches mean what they would on a phone.
        headless.dpi = 160.0f;
        // A size from the options keeps the 160 dots per inch, so 1080 x 1920 counts as a screen
        // of 6.75 by 12 inches.
        if (options.screen) {
            headless.width = options.screen->width;
            headless.height = options.screen->height;
        }
        return std::make_unique<engine::HeadlessBackend>(headless);
    }
    engine::WindowBackendOptions window;
    if (options.screen) {
        window.width = options.screen->width;
        window.height = options.screen->height;
        window.keepSize = true;
    }
    window.placementFile = dataFolder / "window.json";
    return std::make_unique<engine::WindowBackend>(window);
}

GamePlatform Host::MakePlatform() {
    GamePlatform platform;
    // The store goes first: only it moves a damaged database aside, and the clock shares its file.
    auto database = engine::SqlitePreferenceStore::DefaultFileIn(dataFolder);
    auto store = runsInMemory ? engine::SqlitePreferenceStore::ReadOnly(database)
                              : std::make_unique<engine::SqlitePreferenceStore>(database);
    progressKept = store->IsPersistent();
    // Taken before the store is moved into the platform below, which leaves the local pointer
    // null.
    this->store = store.get();
    // Hashed before the game is booted, so it describes the saves as they were found. The leading
    // :: is needed because the member StateHash hides the free function of that name.
    startStateHash = ::StateHash(store->Values());
    // A file the store could not use is left alone by the clock too.
    if (!progressKept) database.clear();
    platform.store = std::move(store);
    startup.Mark("preference store");
    // A clock given by --clock wins over the development one, even in a development run. The
    // branch taken sets at most one of fakeClock and developmentClock; in a normal run both stay
    // null, and so nothing here can move the clock.
    if (options.clock) {
        auto clock = std::make_unique<engine::FakeClock>(options.clock->instant);
        fakeClock = clock.get();
        platform.clock = std::move(clock);
    } else if (options.development) {
        auto clock =
            std::make_unique<DevelopmentClock>(std::make_unique<engine::LinuxTrustedClock>(database));
        developmentClock = clock.get();
        platform.clock = std::move(clock);
    } else {
        platform.clock = std::make_unique<engine::LinuxTrustedClock>(database);
    }
    startup.Mark("trusted clock");
    AddDesktopServices(platform, dataFolder, options.headless);
    return platform;
}

std::string Host::StateHash() const {
    // Empty until MakePlatform has opened the store, for instance when Start stopped at the lock.
    return store ? ::StateHash(store->Values()) : std::string();
}

void Host::TellPlayer(const std::string& text) const {
    std::cerr << "merge-isle: " << text << "\n";
    if (!options.headless) engine::ShowErrorMessageBox("Merge Isle", text);
}
