// The shipped island in a real window on the display, played with a virtual SDL game controller, so
// the pad's buttons come the way a player's do: SDL's controller events through the window backend.
// Skipped without a display.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/FocusNavigator.h"
#include "game/hud/BoardPanel.h"
#include "game/startup/GameBoot.h"
#include "tests/support/EngineFixture.h"

namespace {

class GamepadWindowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "needs a display (DISPLAY)";
        EngineTest::SetUp();
        // The test's window may never have the focus, and SDL drops pad events without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        engine::WindowBackendOptions options;
        options.vsync = false;
        window = std::make_unique<engine::WindowBackend>(options);
        // A DISPLAY naming no server is no display either.
        if (!window->Init()) GTEST_SKIP() << "the display " << display << " cannot open a window";
        registry = std::make_unique<engine::TypeRegistry>();
        GameBootOptions boot;
        boot.scenes = SceneSource::Files;
        boot.firstScene = FirstScene::None();
        boot.acceptTerms = true;
        game = std::make_unique<GameBoot>(*engine, *window, *registry, GamePlatform{}, boot);
        ASSERT_TRUE(game->LoadScene("Island"));
        Step(3);
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        game.reset();
        if (window) window->Shutdown();
        window.reset();
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
        registry.reset();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) game->Step();
    }
    // A press held for two frames, then let go for two.
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        Step(2);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Step(2);
    }

    std::unique_ptr<engine::WindowBackend> window;
    std::unique_ptr<engine::TypeRegistry> registry;
    std::unique_ptr<GameBoot> game;
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamepadWindowTest, AVirtualControllerOpensTheBoardMovesTheFocusAndGoesBack) {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Virtual pad";
    device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Step(2);
    ASSERT_EQ(engine::Input::ConnectedGamepads().size(), 1u) << "the window saw the pad plug in";

    BoardPanel* board = BoardPanel::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->IsOpen());
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(board->IsOpen()) << "south opens the board";

    auto* focus = engine::GameObject::Find("Focus")->GetComponent<engine::FocusNavigator>();
    ASSERT_NE(focus, nullptr);
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(focus->FrameShown());
    EXPECT_EQ(focus->Focused()->Name(), "Merge Slot");
    engine::GameObject* first = focus->Focused();
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_NE(focus->Focused(), first) << "the d-pad moved the focus to the next slot";

    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(board->IsOpen()) << "east goes back to the island";
}

}  // namespace
