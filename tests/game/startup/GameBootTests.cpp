// The one way the game starts: what the boot installs, which first scene it loads and what it says
// when there is none, and its frames and quit, which are the program's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/TrustedClock.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/scene/SceneLoader.h"
#include "game/services/Privacy.h"
#include "game/startup/GameBoot.h"
#include "tests/support/EngineFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Each test gets a headless screen and a type registry but no boot: a test calls Boot itself,
// after filling in its options, so every option is set before the GameBoot is constructed.
class GameBootTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry = std::make_unique<engine::TypeRegistry>();
        screen = std::make_unique<engine::HeadlessBackend>(ScreenOptions());
        screen->Init();
    }
    // The boot goes first because it was given references to the engine, the screen and the
    // registry. The registry is uninstalled before it is freed, so the installed pointer never
    // outlives the object it points to.
    void TearDown() override {
        boot.reset();
        EngineTest::TearDown();
        screen.reset();
        engine::TypeRegistry::Install(nullptr);
        registry.reset();
    }
    // SetUp calls this rather than a constructor, so a derived fixture's override is the one that
    // runs.
    virtual engine::HeadlessBackendOptions ScreenOptions() { return {}; }

    // Two scenes built in code, "Scenes/Beach" first in the build list.
    static GameBootOptions TwoScenes() {
        GameBootOptions options;
        options.scenes = SceneSource::Code;
        // Each loader builds nothing and returns true, so a scene counts as loaded while staying
        // empty.
        for (const char* path : {"Scenes/Beach", "Scenes/Cave"})
            options.codeScenes.emplace_back(path, [](const std::string&) { return true; });
        return options;
    }
    // The returned reference lasts until the next Boot call or TearDown, since the fixture owns
    // the object. Leaving out the platform passes an empty GamePlatform.
    GameBoot& Boot(GameBootOptions options, GamePlatform platform = {}) {
        boot =
            std::make_unique<GameBoot>(*engine, *screen, *registry, std::move(platform), std::move(options));
        return *boot;
    }

    std::unique_ptr<engine::HeadlessBackend> screen;
    std::unique_ptr<engine::TypeRegistry> registry;
    std::unique_ptr<GameBoot> boot;
};

TEST_F(GameBootTest, LoadsTheFirstSceneAskedForOrSaysWhyNone) {
    struct Case {
        const char* what;
        FirstScene first;
        bool withScenes;
        GameBoot::Outcome outcome;
        const char* active;  // the active scene's name after the boot
    };
    // The scene's active name is the last part of its path: "Scenes/Beach" is listed, "Beach" is
    // expected. Where nothing loads, the name is empty.
    const Case cases[] = {
        {"the build list's first", FirstScene::BuildListFirst(), true, GameBoot::Outcome::Started, "Beach"},
        {"one by name", FirstScene::Named("Cave"), true, GameBoot::Outcome::Started, "Cave"},
        {"none", FirstScene::None(), true, GameBoot::Outcome::Started, ""},
        {"an empty build list", FirstScene::BuildListFirst(), false, GameBoot::Outcome::NoSceneToPlay, ""},
        {"a name not in the build list", FirstScene::Named("Moon"), true,
         GameBoot::Outcome::FirstSceneMissing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the pairs balanced and gives each case a fresh engine, screen
        // and registry.
        TearDown();
        SetUp();
        engine::LogCapture log;
        GameBootOptions options = c.withScenes ? TwoScenes() : GameBootOptions{};
        // Repeated for the case without scenes, whose default options did not come from TwoScenes.
        // With no code scenes added, its build list is empty.
        options.scenes = SceneSource::Code;
        options.firstScene = c.first;
        Strings phases;
        // Must be set before Boot, as the phases end while the GameBoot is being constructed and
        // the list is compared right after.
        options.onPhaseEnded = [&](const std::string& phase) { phases.push_back(phase); };
        EXPECT_EQ(Boot(std::move(options)).Result(), c.outcome);
        EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), c.active);
        // The boot says nothing itself: its caller tells the player; the scene manager names the scene.
        EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(),
                  c.outcome == GameBoot::Outcome::FirstSceneMissing ? 1u : 0u);
        // A scene asked for and loaded, or asked for and missing, both end the first-scene phase.
        const bool asked = c.first.kind != FirstScene::Kind::None && c.withScenes;
        EXPECT_EQ(phases, asked ? (Strings{"types and load-time initializers", "first scene"})
                                : (Strings{"types and load-time initializers"}));
    }
}

TEST_F(GameBootTest, InstallsWhatItIsGivenAndTheTypesBeforeTheCallersOwn) {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The raw pointers are taken before ownership moves into the platform, so the checks below can
    // compare addresses and prove these very objects were installed.
    auto* givenStore = store.get();
    auto clock = std::make_unique<engine::FakeClock>(engine::FakeClock::DefaultStart);
    auto* givenClock = clock.get();
    GamePlatform platform;
    platform.store = std::move(store);
    platform.clock = std::move(clock);
    GameBootOptions options = TwoScenes();
    // Starts false, so the final check fails both when the callback never runs and when it runs
    // before the game's types are registered.
    bool sawGameTypes = false;
    options.registerMoreTypes = [&](engine::TypeRegistry& types) {
        sawGameTypes = types.Find("MergeItem") != nullptr && types.Find("GameObject") != nullptr;
    };
    Boot(std::move(options), std::move(platform));
    EXPECT_EQ(&engine::PreferenceStore::Current(), givenStore);
    EXPECT_EQ(&engine::TrustedClock::Current(), givenClock);
    EXPECT_EQ(&engine::TypeRegistry::Instance(), registry.get());
    EXPECT_TRUE(sawGameTypes);
}

TEST_F(GameBootTest, TheTermsAndTheManagersAreTheCallersChoice) {
    struct Case {
        bool acceptTerms;
        bool runLoadTimeInitializers;
    };
    // The first case is the base, and each of the other two flips one flag, so a change in either
    // result can be traced to its own option.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "terms " << c.acceptTerms << ", initializers " << c.runLoadTimeInitializers);
        TearDown();
        SetUp();
        GameBootOptions options = TwoScenes();
        options.acceptTerms = c.acceptTerms;
        options.runLoadTimeInitializers = c.runLoadTimeInitializers;
        Boot(std::move(options));
        EXPECT_EQ(Zelk::Privacy::GDPRManager::HasGivenConsent(), c.acceptTerms);
        // The scene loader hears of the first scene only once its initializer ran.
        EXPECT_EQ(Zelk::SceneLoader::HasLoadedValidScene(), c.runLoadTimeInitializers);
    }
}

class GameBootFrameTest : public GameBootTest {
protected:
    engine::HeadlessBackendOptions ScreenOptions() override {
        engine::HeadlessBackendOptions options;
        options.frameTime = 0.05;  // seconds
        return options;
    }
};

TEST_F(GameBootFrameTest, AStepIsAnInputFrameAndTheScreensFrameTimeAndTheQuitSavesOnce) {
    GameBoot& game = Boot(TwoScenes());
    int quits = 0;
    engine->QuitAction.Add([&] { ++quits; });
    // Pressed before any frame has run, so the key shows as down only once Step begins an input
    // frame.
    engine::InputFeed::PressKey(engine::KeyCode::Space);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Space)) << "queued until the frame starts";
    EXPECT_TRUE(game.Step());
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
    // The value comes from the frame time in ScreenOptions, 0.05 s, not from how long the test
    // really took.
    EXPECT_DOUBLE_EQ(engine->GetTime().unscaledDeltaTime, 0.05);

    game.Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(engine->GetTime().unscaledDeltaTime, 0.0) << "the quit runs in a frame of no time";
    // The second call must leave the count at 1, and a Step after quitting returns false, which is
    // how a frame loop learns to stop.
    game.Quit();
    EXPECT_EQ(quits, 1) << "a run quits once";
    EXPECT_FALSE(game.Step());
}

}  // namespace
