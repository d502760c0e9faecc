// The game's entry: flags, backend choice (window or headless), type registration and the run.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/DevOverlay.h"
#include "app/InputScript.h"
#include "app/PlatformServices.h"
#include "app/RunSummary.h"
#include "app/SaveStateFlags.h"
#include "app/StartupPhases.h"
#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneFiles.h"
#include "engine/debug/PhysicsDebugView.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/LinuxTrustedClock.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/TrustedClock.h"
#include "engine/platform/WindowBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenNotice.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the player quits (window) or the headless default
    std::string scene;
    std::string dataDir;
    std::string screenshot;
    std::optional<std::uint64_t> seed;
    bool development = false;
    std::string clock;                      // a fixed start for the trusted clock
    std::vector<std::string> offlineTimer;  // key and seconds, started once the first scene is up
    std::string inputScript;                // pointer input for a headless run
    std::string screen;                     // "WxH": the headless screen's or first window's size
    std::string summaryJson;                // where the end-of-run summary goes
    bool acceptTerms = false;               // consent recorded as if "Accept" were tapped
    std::string saveState;                  // with --dev: snapshot taken when the run ends
    std::string loadState;                  // with --dev: snapshot restored once the first scene is up
    bool devOverlay = false;                // with --dev: the tester's overlay open from the start
};

// "540x960" as a size of at least one pixel each way.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    int width = 0, height = 0;
    char end;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2) return std::nullopt;
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
    return std::pair{width, height};
}

// "2024-06-01 12:00:00" as a local date-time; none for a date that does not exist or that the clock
// cannot hold.
std::optional<engine::LocalDateTime> ParseLocalTime(const std::string& text) {
    return engine::LocalDateTime::ParseLocal(text);
}

// Told on the screen when the save file cannot be used this session.
constexpr const char* kProgressNotKeptNotice =
    "Your progress cannot be saved right now and will not be kept when you quit.";

// A message the player must read before the game ends: on standard error, and in a window also as a
// message box.
void TellPlayer(bool window, const std::string& text) {
    std::cerr << "merge-isle: " << text << "\n";
    if (window) engine::ShowErrorMessageBox("Merge Isle", text);
}

constexpr int kHeadlessDefaultFrames = 300;  // five seconds at the fixed 1/60 s

std::size_t CountObjects(const engine::Scene& scene) {
    std::size_t count = 0;
    std::vector<engine::Transform*> stack;
    for (auto* root : scene.RootObjects()) stack.push_back(&root->GetTransform());
    while (!stack.empty()) {
        auto* at = stack.back();
        stack.pop_back();
        ++count;
        for (auto* child : at->Children()) stack.push_back(child);
    }
    return count;
}

// "merge board: 2 items: 23 Wood 0, 24 Stone 1", in slot order.
std::string DescribeBoard() {
    std::vector<std::pair<int, std::string>> items;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems()) {
        auto* item = ref.Get();
        if (!item || !item->MergeItemInfo() || item->GetGameObject().IsPendingDestroy()) continue;
        const auto& info = *item->MergeItemInfo();
        items.emplace_back(info.SlotId(),
                           fmt::format("{} {} {}", info.SlotId(), ToString(info.Type()), info.Level()));
    }
    std::sort(items.begin(), items.end());
    std::string text = fmt::format("merge board: {} items", items.size());
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? ": " : ", ") + items[i].second;
    return text;
}

std::unique_ptr<engine::IPlatformBackend> MakeBackend(const Options& options,
                                                      const std::filesystem::path& dataFolder) {
    if (options.headless) {
        engine::HeadlessBackendOptions headless;
        headless.render = !options.screenshot.empty();
        // A phone-sized screen: 540 x 960 pixels at 160 dots per inch is 3.4 by 6 inches, so touch
        // distances measured in inches mean what they would on a phone.
        headless.dpi = 160.0f;
        if (auto size = ParseScreenSize(options.screen)) std::tie(headless.width, headless.height) = *size;
        return std::make_unique<engine::HeadlessBackend>(headless);
    }
    engine::WindowBackendOptions window;
    if (auto size = ParseScreenSize(options.screen)) {
        std::tie(window.width, window.height) = *size;
        window.keepSize = true;
    }
    window.placementFile = dataFolder / "window.json";
    return std::make_unique<engine::WindowBackend>(window);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so a signal at any moment from here on ends the run with its quit save.
    engine::InstallQuitSignalHandlers();
    // Before the flags are read, so the first phase covers them; whether to log is known after.
    StartupPhases startup(std::find(argv, argv + argc, std::string_view("--dev")) != argv + argc);
    Options options;
    CLI::App cli{"Merge Isle: an island to harvest and a merge board the harvest lands on"};
    cli.add_flag("--headless", options.headless,
                 "No window, silent audio, fixed frame time, input from code");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", options.scene, "Start in this scene of the build list");
    cli.add_option("--data-dir", options.dataDir, "Where saved data goes");
    cli.add_option("--screenshot", options.screenshot, "Render the last frame to this PNG file");
    cli.add_option("--seed", options.seed, "Seed the game's random source");
    auto* dev =
        cli.add_flag("--dev", options.development, "Development build: developer checks and messages");
    cli.add_option("--clock", options.clock,
                   "Start the trusted clock at this local time; it then moves with frame time")
        ->check([](const std::string& text) {
            return ParseLocalTime(text) ? ""
                                        : "expected \"YYYY-MM-DD HH:MM:SS\", a real date from 1970-01-01 to "
                                          "2262-04-10";
        });
    auto* offlineTimer = cli.add_option("--start-offline-timer", options.offlineTimer,
                                        "Start the offline timer KEY at SECONDS once the first scene is up")
                             ->expected(2)
                             ->needs(dev);
    cli.add_option("--input-script", options.inputScript,
                   "Feed the taps and drags of this file (see app/InputScript.h) to a headless run")
        ->check(CLI::ExistingFile);
    cli.add_option("--screen", options.screen,
                   "Size of the headless screen, or of the first window, in pixels (e.g. 1280x720)")
        ->check([](const std::string& text) {
            return ParseScreenSize(text) ? "" : "expected WIDTHxHEIGHT, each 1 to 16384";
        });
    cli.add_option("--summary-json", options.summaryJson,
                   "Write the state at the end of the run (scene, board, what is on screen) to this file");
    cli.add_flag("--accept-terms", options.acceptTerms,
                 "Record the player's consent to the terms as if Accept were tapped");
    cli.add_option("--save-state", options.saveState,
                   "Save the game as the save state NAME when the run ends")
        ->needs(dev);
    cli.add_option("--load-state", options.loadState, "Load the save state NAME once the first scene is up")
        ->needs(dev);
    cli.add_flag("--dev-overlay", options.devOverlay, "Open the tester's overlay (F1) from the start")
        ->needs(dev);
    CLI11_PARSE(cli, argc, argv);
    if (options.headless && options.frames < 0) options.frames = kHeadlessDefaultFrames;
    float offlineTimerSeconds = 0.0f;
    if (offlineTimer->count() > 0) {
        char* end = nullptr;
        offlineTimerSeconds = std::strtof(options.offlineTimer[1].c_str(), &end);
        if (end == options.offlineTimer[1].c_str() || *end != '\0') {
            std::cerr << "merge-isle: --start-offline-timer takes a key and a number of seconds\n";
            return EXIT_FAILURE;
        }
    }

    std::optional<InputScript> inputScript;
    if (!options.inputScript.empty()) {
        std::string error;
        inputScript = InputScript::Load(options.inputScript, error);
        if (!inputScript) {
            std::cerr << "merge-isle: " << error << "\n";
            return EXIT_FAILURE;
        }
    }

    startup.Mark("flags");
    // One game per data folder, settled before anything opens a window or a file in it.
    const auto dataFolder = engine::ResolvePersistentDataFolder(options.dataDir);
    engine::DataFolderLock::Result lockResult;
    std::string lockProblem;
    auto folderLock = engine::DataFolderLock::TryAcquire(dataFolder, lockResult, lockProblem);
    if (lockResult == engine::DataFolderLock::Result::HeldElsewhere) {
        TellPlayer(!options.headless, "Merge Isle is already running with the saves in " +
                                          dataFolder.string() + ". Quit that game before starting another.");
        return EXIT_FAILURE;
    }
    if (!folderLock && !dataFolder.empty())
        engine::Log::Warning("The data folder cannot be locked ({}); another game could use it at once",
                             lockProblem);

    auto backend = MakeBackend(options, dataFolder);
    if (!backend->Init()) {
        std::cerr << "merge-isle: the " << backend->Name() << " backend could not start\n";
        return EXIT_FAILURE;
    }
    startup.Mark("backend (" + backend->Name() + ")");

    engine::EngineSettings settings;
    settings.development = options.development;
    settings.resourcesPath = engine::ResourcesFolder();
    settings.persistentDataPath = dataFolder;
    int exitCode = EXIT_SUCCESS;
    {
        engine::Engine engine(settings);
        startup.Mark("engine");
        // The store goes first: only it moves a damaged database aside, and the clock shares its file.
        auto database = engine::SqlitePreferenceStore::DefaultFileIn(settings.persistentDataPath);
        auto store = std::make_unique<engine::SqlitePreferenceStore>(database);
        const bool progressKept = store->IsPersistent();
        // A file the store could not use is left alone by the clock too.
        if (!progressKept) database.clear();
        engine::PreferenceStore::Set(std::move(store));
        startup.Mark("preference store");
        engine::FakeClock* fakeClock = nullptr;
        DevelopmentClock* developmentClock = nullptr;
        if (options.clock.empty() && options.development) {
            auto clock =
                std::make_unique<DevelopmentClock>(std::make_unique<engine::LinuxTrustedClock>(database));
            developmentClock = clock.get();
            engine::TrustedClock::Set(std::move(clock));
        } else if (options.clock.empty())
            engine::TrustedClock::Set(std::make_unique<engine::LinuxTrustedClock>(database));
        else
            fakeClock = &engine::FakeClock::Install(ParseLocalTime(options.clock)->instant);
        if (options.seed) engine::Random::Global().Seed(*options.seed);
        startup.Mark("trusted clock");
        RegisterEngineTypes(engine::TypeRegistry::Instance());
        RegisterGameTypes(engine::TypeRegistry::Instance());
        engine::InstallSceneSource();
        InstallDesktopServices(settings.persistentDataPath, options.headless);
        Zelk::RunLoadTimeInitializers();
        if (options.acceptTerms) AcceptTermsForTesting();
        startup.Mark("types and load-time initializers");

        if (engine::SceneManager::BuildList().empty()) {
            engine::Log::Error("The build list names no scene; nothing to play");
            return EXIT_FAILURE;
        }
        if (options.scene.empty())
            engine::SceneManager::LoadScene(0);
        else
            engine::SceneManager::LoadScene(options.scene);
        engine.FinishFrame();
        startup.Mark("first scene");
        if (engine::SceneManager::ActiveScene().Name().empty() || engine::LastSceneFileWasMissing()) {
            const std::string first =
                options.scene.empty() ? engine::SceneManager::BuildList().front() : options.scene;
            engine::Log::Error("The first scene did not load");
            TellPlayer(!options.headless,
                       "The first scene, " + first + ", could not be loaded; the game cannot start.");
            return EXIT_FAILURE;
        }
        if (!progressKept) engine::ShowScreenNotice(kProgressNotKeptNotice);
        if (offlineTimer->count() > 0)
            Zelk::IdleTime::OfflineTimerManager::CreateAndStartTimer(options.offlineTimer[0],
                                                                     offlineTimerSeconds);
        if (!options.loadState.empty()) LoadSaveStateNamed(options.loadState);

        std::unique_ptr<engine::Renderer> renderer;
        if (backend->HasGraphics()) renderer = std::make_unique<engine::Renderer>();
        std::unique_ptr<DevOverlay> overlay;
        if (options.development && renderer && backend->NativeWindow()) {
            overlay = std::make_unique<DevOverlay>(backend->NativeWindow(), [&](double seconds) {
                if (fakeClock) fakeClock->AdvanceSeconds(seconds);
                if (developmentClock) developmentClock->AdvanceSeconds(seconds);
            });
            overlay->SetOpen(options.devOverlay);
            backend->SetEventFilter(
                [&overlay](const SDL_Event& event) { return overlay->HandleEvent(event); });
        }
        // The developer view of the physics and navigation, toggled with F3.
        std::unique_ptr<engine::PhysicsDebugView> physicsView;
        if (options.development && renderer)
            physicsView = std::make_unique<engine::PhysicsDebugView>(*renderer);
        if (renderer) startup.Mark("renderer");

        int frames = 0;
        while (options.frames < 0 || frames < options.frames) {
            if (int signal = engine::ReceivedQuitSignal(); signal != 0 && !engine.QuitRequested()) {
                engine::Log::Info("Quitting on signal {}", signal);
                engine.PostQuit();
            }
            if (inputScript) inputScript->BeforeFrame(frames);
            // A headless run draws only for its screenshot, so only its last frame is drawn: software GL
            // takes far longer to draw an island frame than to run one.
            const bool draw = !options.headless || frames + 1 == options.frames;
            bool going = engine::RunFrame(*backend, engine, draw ? renderer.get() : nullptr);
            if (frames == 0) startup.Mark(draw && renderer ? "first frame drawn" : "first frame");
            if (!going) break;
            if (overlay) overlay->AttachTo(*renderer);
            if (physicsView && engine::Input::GetKeyDown(engine::KeyCode::F3)) physicsView->Toggle();
            if (fakeClock) fakeClock->AdvanceSeconds(engine.GetTime().unscaledDeltaTime);
            ++frames;
        }
        if (!options.screenshot.empty()) {
            if (!renderer || !renderer->CaptureScreenshot(options.screenshot)) exitCode = EXIT_FAILURE;
        }
        if (!options.saveState.empty()) SaveStateNamed(options.saveState);
        if (!options.summaryJson.empty()) {
            std::string error;
            if (!WriteRunSummary(options.summaryJson, {engine::SceneManager::ActiveScene().Name(), frames},
                                 error)) {
                engine::Log::Error("The run summary was not written: {}", error);
                exitCode = EXIT_FAILURE;
            }
        }
        // A run that ends by its frame count still quits the way a player's does.
        if (!engine.QuitRequested()) {
            engine.PostQuit();
            engine.Step(0);
        }

        if (options.headless) {
            auto active = engine::SceneManager::ActiveScene();
            std::size_t objects =
                CountObjects(active) + CountObjects(engine::SceneManager::PersistentScene());
            std::cout << "scene loaded: " << active.Name() << "\n"
                      << "frames run: " << frames << " (" << frames * backend->FrameTime() << " s)\n"
                      << "objects alive: " << objects << "\n"
                      << "components alive: " << engine.LiveComponentCount() << "\n";
            for (const auto& [key, timer] : Zelk::IdleTime::OfflineTimerManager::GetActiveTimers())
                std::cout << "offline timer " << key << ": " << fmt::format("{:.3f}", timer->TimeRemaining())
                          << " s left\n";
            std::cout << DescribeBoard() << "\n";
            if (!options.screenshot.empty() && exitCode == EXIT_SUCCESS)
                std::cout << "screenshot: " << options.screenshot << "\n";
        }
        backend->SetEventFilter(nullptr);
        overlay.reset();
        physicsView.reset();
        renderer.reset();
    }
    backend->Shutdown();
    return exitCode;
}
