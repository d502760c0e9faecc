/*
 * Checks the loading screen at two levels: the state that display requests leave in the canvas,
 * and the pixels of a drawn frame. Requests go through LoadingScreenController, while the results
 * are read from the canvas that UiController hands out or from the frame. Both fixtures first run
 * their base set-up and then install a type registry, which has to be in place before a canvas is
 * built from its template. The drawing fixture also boots the game on the engine it inherits, and
 * takes that boot down before the engine goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/scene/LoadingScreen.h"
#include "game/scene/LoadingScreenController.h"
#include "game/scene/UiController.h"
#include "game/startup/GameBoot.h"
#include "tests/engine/ui/UiRenderFixture.h"
#include "tests/game/scene/UiCanvasTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Zelk::UI::LoadingScreen;
using Zelk::UI::LoadingScreenController;
using Zelk::UI::UiController;

namespace {

class LoadingScreenTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Has to follow the base set-up: a static reset after this point would put the program's
        // own registry back.
        registry.Install();
    }
    ui_canvas_test::UiRegistry registry;
};

TEST_F(LoadingScreenTest, ALockedScreenIgnoresEveryDisplayRequest) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
        std::string message;
    };
    // The steps share one screen and build on each other, so their order matters. The third asks
    // for "Saving" with the screen already visible, which shows that the lock holds the message as
    // well as the visibility.
    const Step steps[] = {
        {"shown with a message", [] { LoadingScreenController::Display(true, "Resetting the island"); }, true,
         "Resetting the island"},
        {"locked, then asked to hide",
         [] {
             LoadingScreenController::LockCurrentDisplayState(true);
             LoadingScreenController::Display(false, "");
         },
         true, "Resetting the island"},
        {"locked, asked for another message", [] { LoadingScreenController::Display(true, "Saving"); }, true,
         "Resetting the island"},
        {"unlocked, then hidden",
         [] {
             LoadingScreenController::LockCurrentDisplayState(false);
             LoadingScreenController::Display(false, "");
         },
         false, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        LoadingScreen& screen = UiController::GetUiCanvas<LoadingScreen>();
        EXPECT_EQ(screen.screenObject->ActiveSelf(), step.shown);
        EXPECT_EQ(screen.textLoadingMessage->text, step.message);
    }
}

// The game booted on the drawing screen with no scene, then only the classes a canvas template may
// name in use.
class LoadingScreenPictureTest : public ui_test::UiRenderTest {
protected:
    void SetUp() override {
        UiRenderTest::SetUp();
        GameBootOptions options;
        options.scenes = SceneSource::Code;
        options.firstScene = FirstScene::None();
        boot = std::make_unique<GameBoot>(*engine, *backend, gameTypes, GamePlatform{}, std::move(options));
        registry.Install();
    }
    void TearDown() override {
        // The boot was built on references to the engine and backend, so it has to go before the
        // base class takes those down.
        boot.reset();
        UiRenderTest::TearDown();
    }
    engine::TypeRegistry gameTypes;
    ui_canvas_test::UiRegistry registry;
    std::unique_ptr<GameBoot> boot;
};

TEST_F(LoadingScreenPictureTest, TheShownScreenDimsEverythingAndShowsItsMessage) {
    auto* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>()->clearColor = {0.0f, 0.0f, 0.5f, 1.0f};
    LoadingScreenController::Display(true, "Loading the island");

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Keep("loading-screen.png"));
    // The panel's 88 % dark blue-grey over the camera's sky.
    const Color32 dimmed{9, 13, 38, 255};
    // The sky's blue of 0.5 is about 128, and the 12 % that shows through gives about 15 of the
    // 38; the panel supplies the rest. Red and green come from the panel alone, as the sky has
    // none.
    for (const auto& corner : {ui_test::PixelCheck{"lower left", 2, 2, dimmed},
                               ui_test::PixelCheck{"upper right", Width - 3, Height - 3, dimmed},
                               ui_test::PixelCheck{"above the message", Width / 2, Height * 3 / 4, dimmed}})
        EXPECT_TRUE(ui_test::Near(*frame, corner));
    // The message is centred in the band from 40 % to 60 % of the height.
    EXPECT_GT(ui_test::BrightPixels(*frame, 0, Height * 2 / 5, Width, Height * 3 / 5), 60);
    // With no bright pixel below or above the band, the text can neither have moved nor have
    // spilled out of it.
    EXPECT_EQ(ui_test::BrightPixels(*frame, 0, 0, Width, Height * 2 / 5), 0);
    EXPECT_EQ(ui_test::BrightPixels(*frame, 0, Height * 3 / 5, Width, Height), 0);

    LoadingScreenController::Display(false, "");
    frame = Frame();
    // Half blue is 127.5 of 255, rounded to 128, so this is the bare clear colour with no dimming
    // left.
    EXPECT_TRUE(ui_test::Near(*frame, {"sky once hidden", 2, 2, {0, 0, 128, 255}}));
}

}  // namespace
