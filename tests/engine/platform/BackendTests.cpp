/*
 * Runs the headless and the SDL window backend frame by frame and checks what the engine, Input
 * and Screen then report. The window tests put made-up events on SDL's queue, or move a virtual
 * joystick, call PollEvents to bring them in, and read the result; focus, pause and quit are read
 * after a further engine Step. FrameInterval and FitSizeInto are checked from tables, without a
 * window. The two placement tests write a settings file, run a backend on it and read the file
 * back once Shutdown has run.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/WindowBackend.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using HeadlessBackendTest = testing_support::EngineTest;

TEST_F(HeadlessBackendTest, StepsTheEngineByItsFixedFrameTimeWithoutGraphics) {
    HeadlessBackendOptions options;
    options.width = 320;
    options.height = 480;
    HeadlessBackend backend(options);
    ASSERT_TRUE(backend.Init());
    EXPECT_FALSE(backend.HasGraphics()) << "no GL unless asked";
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 480);

    EXPECT_TRUE(RunFrame(backend, *engine, nullptr));
    EXPECT_DOUBLE_EQ(engine->GetTime().unscaledDeltaTime, 1.0 / 60.0);

    backend.SetFrameTime(0.05);
    RunFrame(backend, *engine, nullptr);
    EXPECT_DOUBLE_EQ(engine->GetTime().unscaledDeltaTime, 0.05);
    EXPECT_NEAR(engine->GetTime().unscaledTime, 1.0 / 60.0 + 0.05, 1e-12);

    LogCapture log;
    backend.SetFrameTime(0.0);
    EXPECT_EQ(backend.FrameTime(), 0.05) << "a frame time that is not positive is refused";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must be positive"));

    InputFeed::PressKey(KeyCode::Escape);
    RunFrame(backend, *engine, nullptr);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape))
        << "input fed by code reaches the frame it was fed before";

    engine->PostQuit();
    EXPECT_FALSE(RunFrame(backend, *engine, nullptr)) << "the loop ends once the engine quits";
}

// The window backend's translation of device events, through SDL's own event queue.
using WindowBackendTest = testing_support::EngineTest;

TEST_F(WindowBackendTest, TurnsDeviceEventsIntoInputAndPlatformEvents) {
    WindowBackendOptions options;
    options.width = 270;
    options.height = 480;
    options.vsync = false;
    options.minimumWidth = options.minimumHeight = 0;
    WindowBackend backend(options);
    ASSERT_TRUE(backend.Init()) << "needs a video driver; tests run with SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(backend.HasGraphics());
    const int height = Screen::Height();
    ASSERT_GT(height, 0);

    // Takes the event by value because SDL_PushEvent wants a mutable pointer. A result of 1 means
    // queued and 0 filtered out. A failed ASSERT here leaves the lambda, not the test.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // The scancode is filled in and the key symbol stays zero, so W has to be recognised by its
    // place on the keyboard.
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 20;
    push(button);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654;
    // SDL gives finger positions as fractions of the window, counted from the top left, so y =
    // 0.25 lies a quarter of the way down.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event mirrored{};
    mirrored.type = SDL_MOUSEBUTTONDOWN;
    // This id marks a mouse event that SDL made from a touch. The finger event already stands for
    // that touch, so taking both would count one press twice.
    mirrored.button.which = SDL_TOUCH_MOUSEID;
    mirrored.button.button = SDL_BUTTON_LEFT;
    push(mirrored);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Queued last, so the key press and the focus loss arrive in the same poll: W must still count
    // as pressed in this frame and be let go in the next.
    push(focus);

    backend.PollEvents(*engine);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left))
        << "touches mirrored as mouse clicks are dropped";
    // Mouse events come in window units while Screen counts pixels. On a display with two pixels
    // per unit the 270 wide window has 540 and the scale is 2.
    float scale = static_cast<float>(Screen::Width()) / options.width;
    EXPECT_NEAR(Input::MousePosition().x, 10 * scale, 1e-3f);
    // With 480 rows and a scale of 1, SDL's y of 20 becomes 480 - 1 - 20 = 459; the 1 is there
    // because rows are numbered 0 to 479.
    EXPECT_NEAR(Input::MousePosition().y, height - 1 - 20 * scale, 1e-3f)
        << "pixels count up from the bottom";
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "fingers get small ids";
    // A quarter down from the top is three quarters up from the bottom: 360 of 480. A pixel of
    // slack covers the last-row offset.
    EXPECT_NEAR(Input::GetTouch(0).position.y, height * 0.75f, 1.0f);
    EXPECT_TRUE(Input::TouchSupported());

    engine->Step(backend.FrameTime());
    EXPECT_FALSE(engine->HasFocus());
    InputFeed::NextFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "losing focus lets go of held keys";

    SDL_Event minimise{};
    minimise.type = SDL_WINDOWEVENT;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimise);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    push(quit);
    backend.PollEvents(*engine);
    int quits = 0;
    // Added after the poll and still called, so it is Step that runs the quit action, not
    // PollEvents.
    engine->QuitAction.Add([&] { ++quits; });
    engine->Step(backend.FrameTime());
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(quits, 1) << "one quit however often the window asks";
    EXPECT_GT(backend.FrameTime(), 0.0);
    backend.Shutdown();
}

// A virtual pad stands in for a real one: SDL gives it a game-controller mapping of its own.
TEST_F(WindowBackendTest, GamepadsPlugInAndOutWhileTheirSticksAndButtonsFeedInput) {
    // The hidden test window never has focus, and SDL drops stick motion without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowBackendOptions options;
    options.width = 270;
    options.height = 480;
    options.vsync = false;
    WindowBackend backend(options);
    ASSERT_TRUE(backend.Init()) << "needs a video driver; tests run with SDL_VIDEODRIVER=offscreen";
    backend.PollEvents(*engine);
    ASSERT_TRUE(Input::ConnectedGamepads().empty()) << "the test machine has no pad of its own";

    SDL_VirtualJoystickDesc description{};
    // SDL refuses a description whose version does not match. With the game-controller type and a
    // full set of axes and buttons, SDL's controller constants serve as the virtual pad's own
    // indices below.
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Virtual pad";
    int device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The virtual setters need an open joystick handle. SDL counts opens, so this one lives beside
    // any the backend holds and has to be closed on its own.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Pushed before the game sees the pad: the first reading already shows it.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16384);

    backend.PollEvents(*engine);
    ASSERT_EQ(Input::ConnectedGamepads().size(), 1u);
    const int id = Input::ConnectedGamepads().front();
    // 16384 is 0.5 when divided by 32768 and 0.50002 when divided by 32767; the tolerance accepts
    // both.
    EXPECT_NEAR(Input::GetGamepadAxis(id, GamepadAxis::LeftX), 0.5f, 1e-3f);

    // Both ends must come out as exactly 1. Dividing by 32767 alone would turn -32768 into 1.00003
    // in size, and dividing by 32768 alone would leave 32767 at 0.99997.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    backend.PollEvents(*engine);
    EXPECT_EQ(Input::GetGamepadAxis(id, GamepadAxis::LeftY), 1.0f) << "+y is up";
    EXPECT_EQ(Input::GetGamepadAxis(id, GamepadAxis::RightTrigger), 1.0f);
    // X was not set again, so it must hold its value from the poll before.
    EXPECT_NEAR(Input::GamepadLeftStick().x, 0.5f, 1e-3f);

    // Buttons by where they sit: SDL's A is the south one, B the east one.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    backend.PollEvents(*engine);
    EXPECT_TRUE(Input::GetGamepadButtonDown(id, GamepadButton::South));
    EXPECT_TRUE(Input::GetGamepadButton(id, GamepadButton::DPadLeft));
    EXPECT_FALSE(Input::GetGamepadButton(id, GamepadButton::East));
    // Release and press fall into one poll, so a single frame has to show both the up of one
    // button and the down of another.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    backend.PollEvents(*engine);
    EXPECT_TRUE(Input::GetGamepadButtonUp(id, GamepadButton::South));
    EXPECT_TRUE(Input::GetGamepadButtonDown(id, GamepadButton::East));

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    backend.PollEvents(*engine);
    EXPECT_TRUE(Input::ConnectedGamepads().empty());
    // The stick was last held at about (0.5, 1), so zero shows that unplugging clears its values.
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(0.0f));
    backend.Shutdown();
    // SDL hints hold for the whole process and would otherwise change the tests that follow.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(WindowBackendTest, TheSystemsTextInputIsOnOnlyWhileTheGameAsks) {
    WindowBackendOptions options;
    options.vsync = false;
    WindowBackend backend(options);
    ASSERT_TRUE(backend.Init()) << "needs a video driver; tests run with SDL_VIDEODRIVER=offscreen";
    backend.PollEvents(*engine);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off at start, though SDL turns it on with the window";
    Input::BeginTextInput({10.0f, 20.0f, 100.0f, 30.0f});
    backend.PollEvents(*engine);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input::EndTextInput();
    backend.PollEvents(*engine);
    EXPECT_FALSE(SDL_IsTextInputActive());
    backend.Shutdown();
}

// The game asks through Screen (the settings' full-screen switch); the window follows at its next
// poll and says what it became, as it does when F11 switches it.
TEST_F(WindowBackendTest, TheWindowFollowsTheGamesFullScreenRequest) {
    WindowBackendOptions options;
    options.vsync = false;
    WindowBackend backend(options);
    ASSERT_TRUE(backend.Init()) << "needs a video driver; tests run with SDL_VIDEODRIVER=offscreen";
    backend.PollEvents(*engine);
    ASSERT_FALSE(backend.IsFullscreen());
    Screen::SetFullScreen(true);
    backend.PollEvents(*engine);
    EXPECT_TRUE(backend.IsFullscreen());
    EXPECT_TRUE(Screen::FullScreen());
    backend.ToggleFullscreen();
    EXPECT_FALSE(Screen::FullScreen()) << "a switch by the window is reported back";
    // Were the earlier request for full screen still pending, this poll would switch the window
    // back.
    backend.PollEvents(*engine);
    EXPECT_FALSE(backend.IsFullscreen()) << "the request was followed once, not again";
    backend.Shutdown();
}

}  // namespace

namespace {

// Being out of sight decides first, then vsync, then the refresh rate: a minimised window with
// vsync waits 0.1 seconds although vsync alone would give 0. A rate of 0 means unknown and counts
// as 60.
TEST(FramePacing, TheWaitFollowsVsyncTheRefreshRateAndWhetherTheWindowIsSeen) {
    struct Case {
        const char* what;
        bool vsync;
        int refreshRate;
        bool outOfSight;
        double expected;  // seconds
    };
    const Case cases[] = {
        {"vsync paces the swaps itself", true, 60, false, 0.0},
        {"no vsync: the display's rate", false, 144, false, 1.0 / 144.0},
        {"no vsync, rate unknown: 60 a second", false, 0, false, 1.0 / 60.0},
        {"minimised, with vsync or not: ten a second", true, 60, true, 0.1},
        {"hidden without vsync", false, 144, true, 0.1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FrameInterval(c.vsync, c.refreshRate, c.outOfSight), c.expected) << c.what;
}

TEST(WindowFit, AWindowTooBigForTheDisplayShrinksKeepingItsShape) {
    struct Case {
        int width, height, usableWidth, usableHeight, expectedWidth, expectedHeight;
    };
    // The smaller of the two ratios scales both sides. For 1366 by 688 these are 2.53 and 0.717,
    // so the width becomes 540 * 0.717 = 387; for 300 by 2000 the width gives 0.556 and the height
    // becomes 960 * 0.556 = 533.
    const Case cases[] = {
        {540, 960, 1920, 1040, 540, 960},  // fits
        {540, 960, 1366, 688, 387, 688},   // a laptop: the height decides
        {540, 960, 300, 2000, 300, 533},   // a narrow screen: the width decides
        {540, 960, 0, 0, 540, 960},        // the display did not say
    };
    for (const auto& c : cases) {
        int width = c.width, height = c.height;
        FitSizeInto(width, height, c.usableWidth, c.usableHeight);
        EXPECT_EQ(width, c.expectedWidth) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(height, c.expectedHeight) << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST_F(WindowBackendTest, TheWindowsPlacementIsKeptBetweenRunsAndCtrlQQuits) {
    // The process id keeps test processes running side by side apart; clearing first removes what
    // an earlier run with the same id left.
    auto folder = std::filesystem::temp_directory_path() / ("window-placement-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto file = folder / "window.json";
    std::ofstream(file) << R"({"x": 30, "y": 40, "width": 400, "height": 700, "fullscreen": false})";
    {
        WindowBackendOptions options;
        options.vsync = false;
        options.placementFile = file;
        WindowBackend backend(options);
        ASSERT_TRUE(backend.Init());
        int width = 0, height = 0;
        // The backend's window is reached through SDL: Init leaves its GL context current on this
        // thread.
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        EXPECT_EQ(width, 400);
        EXPECT_EQ(height, 700);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 420, 720);
        // The event's own size fields stay zero, so the 420 by 720 expected in the file has to
        // come from the window.
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        SDL_Event quit{};
        quit.type = SDL_KEYDOWN;
        quit.key.keysym.sym = SDLK_q;
        quit.key.keysym.scancode = SDL_SCANCODE_Q;
        quit.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&quit);
        backend.PollEvents(*engine);
        engine->Step(backend.FrameTime());
        EXPECT_TRUE(engine->QuitRequested()) << "Ctrl+Q quits";
        backend.Shutdown();
    }
    std::ifstream in(file);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\"width\":420"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"height\":720"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"fullscreen\":false"), std::string::npos) << saved;

    // A damaged file is passed over: the window opens at its default.
    std::ofstream(file) << "{not json";
    LogCapture log;
    WindowBackendOptions options;
    options.vsync = false;
    options.placementFile = file;
    WindowBackend backend(options);
    ASSERT_TRUE(backend.Init());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not readable"));
    backend.Shutdown();
    std::filesystem::remove_all(folder);
}

TEST_F(WindowBackendTest, SavingThePlacementKeepsTheOtherSettingsInItsFile) {
    auto folder = std::filesystem::temp_directory_path() / ("window-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto file = folder / "window.json";
    std::ofstream(file) << R"({"width": 400, "height": 700, "quality": "low", "qualityChosenBy": "player"})";
    {
        WindowBackendOptions options;
        options.vsync = false;
        options.placementFile = file;
        WindowBackend backend(options);
        ASSERT_TRUE(backend.Init());
        backend.Shutdown();
    }
    // value() falls back to its second argument when a key is absent, so a lost setting fails the
    // comparison instead of throwing.
    const nlohmann::json saved = ReadSettingsFile(file);
    EXPECT_EQ(saved.value("quality", ""), "low") << saved.dump();
    EXPECT_EQ(saved.value("qualityChosenBy", ""), "player");
    EXPECT_EQ(saved.value("width", 0), 400);
    std::filesystem::remove_all(folder);
}

}  // namespace
