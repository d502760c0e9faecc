#include "engine/platform/WindowBackend.h"

#include <SDL.h>

#include <dlfcn.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/XConnectionWatch.h"

namespace engine {

namespace {
constexpr std::int64_t kFreeSlot = -1;
constexpr double kOutOfSightInterval = 0.1;  // seconds; 10 frames a second while minimised or hidden
constexpr int kUnknownRefreshRate = 60;      // frames a second

// Set by the X error handler, which may run inside any Xlib call; read once a frame.
std::atomic<int> lostWindowError{0};

// Xlib's error event, as its header lays it out; the header itself is kept out of this file, since
// its macros (None, Bool, Display) collide with ordinary names.
struct XErrorEventLayout {
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using XErrorHandler = int (*)(void*, XErrorEventLayout*);

int OnXError(void*, XErrorEventLayout* error) {
    // The window was destroyed from outside (BadDrawable, BadWindow) or the like: the game ends the
    // way a quit does, saving, rather than Xlib's default of printing and exiting at once.
    int expected = 0;
    // Only the first error is kept, as one lost window sets off a string of them: BadWindow (3)
    // followed by BadDrawable (9) leaves 3. A missing event is stored as -1, since 0 means no
    // error.
    lostWindowError.compare_exchange_strong(expected, error ? static_cast<int>(error->error_code) : -1);
    return 0;
}

// Xlib is SDL's, loaded by SDL itself; the handler is installed through it when the window is on X.
void InstallXErrorHandler() {
    // SDL names a driver only once video is running, so this has to follow the opening of the
    // window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so no second copy
    // is brought in. The dlclose below drops just this extra reference, and the handler stays
    // installed.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) set(OnXError);
    dlclose(xlib);
}
}  // namespace

// Seconds from one frame to the next, where 0 means no wait of our own because the swap already
// blocks. Being out of sight is tested first, so it slows the game even with vsync on. Without
// vsync, a 144 Hz display gives about 6.9 ms and an unknown rate 16.7 ms.
double FrameInterval(bool vsyncOn, int refreshRate, bool outOfSight) {
    if (outOfSight) return kOutOfSightInterval;
    if (vsyncOn) return 0.0;
    return 1.0 / (refreshRate > 0 ? refreshRate : kUnknownRefreshRate);
}

WindowBackend::WindowBackend(WindowBackendOptions options) : options(std::move(options)) {}

WindowBackend::~WindowBackend() {
    Shutdown();
}

bool WindowBackend::Init() {
    SdlGlWindow::Options windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.visible = true;
    windowOptions.resizable = true;
    windowOptions.highDpi = options.highDpi;
    windowOptions.vsync = options.vsync;
    windowOptions.fitToDisplay = options.fitToDisplay && !options.keepSize;
    windowOptions.minimumWidth = options.minimumWidth;
    windowOptions.minimumHeight = options.minimumHeight;
    LoadPlacement(windowOptions);
    if (!window.Open(windowOptions)) return false;
    RememberWindowedPlacement();
    InstallXErrorHandler();
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11" && !WatchXConnection(window.Handle()))
        Log::Warning(
            "A lost connection to the X server will end the game without its quit save (libX11 "
            "older than 1.7)");
    Screen::ReportFullScreen(window.IsFullscreen());
    RefreshScreen();
    InputFeed::SetMousePresent(true);
    InputFeed::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    gamepads.Init();
    // SDL starts text input with the window on desktops; it stays off until a text field asks.
    SDL_StopTextInput();
    lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void WindowBackend::Shutdown() {
    if (window.IsOpen()) SavePlacement();
    gamepads.Shutdown();
    if (window.IsOpen() && (lostWindowError.load() != 0 || XConnectionLost())) {
        // Closing would ask the window system to destroy what is already gone, after SDL has put
        // back Xlib's handler that exits the process on the error; the process ends anyway.
        window.Abandon();
        fingers.clear();
        return;
    }
    window.Close();
    fingers.clear();
}

DisplayInfo WindowBackend::Display() const {
    DisplayInfo info;
    window.DrawableSize(info.width, info.height);
    info.dpi = window.Dpi();
    // Desktop windows have no notches: the whole drawable is safe.
    info.safeArea = {0.0f, 0.0f, static_cast<float>(info.width), static_cast<float>(info.height)};
    return info;
}

void WindowBackend::RefreshScreen() {
    DisplayInfo info = Display();
    Screen::SetSize(info.width, info.height);
    Screen::SetDpi(info.dpi);
}

// Window points and drawable pixels differ on high-density displays. With a 1280x720 window and a
// 2560x1440 drawable the scale is 2, so point (100, 50) becomes pixel (200, 1439 - 100 = 1339). A
// window size of zero falls back to a scale of 1 instead of dividing by zero.
glm::vec2 WindowBackend::WindowPointToPixels(float x, float y) const {
    int windowWidth = 0, windowHeight = 0;
    window.WindowSize(windowWidth, windowHeight);
    float scaleX = windowWidth > 0 ? static_cast<float>(Screen::Width()) / windowWidth : 1.0f;
    float scaleY = windowHeight > 0 ? static_cast<float>(Screen::Height()) / windowHeight : 1.0f;
    // Window points run down from the top; pixels run up from the bottom.
    return {x * scaleX, static_cast<float>(Screen::Height() - 1) - y * scaleY};
}

// SDL gives finger positions as 0..1 from the top left. At a height of 1080 the top edge computes
// to 1080 and is clamped to 1079, the last row. Taking at least 1 for the size keeps the clamp's
// bounds in order when the screen is empty.
glm::vec2 WindowBackend::NormalizedToPixels(float x, float y) const {
    float width = static_cast<float>(std::max(1, Screen::Width()));
    float height = static_cast<float>(std::max(1, Screen::Height()));
    return {std::clamp(x * width, 0.0f, width - 1.0f), std::clamp((1.0f - y) * height, 0.0f, height - 1.0f)};
}

// The index in fingers is the touch id the game sees. If three fingers hold ids 0, 1 and 2 and the
// middle one lifts, the next to land gets 1. Without landing, an unknown finger gives -1, so a
// motion or lift whose start was not seen is dropped.
int WindowBackend::FingerSlot(std::int64_t sdlFinger, bool landing) {
    auto found = std::find(fingers.begin(), fingers.end(), sdlFinger);
    if (found != fingers.end()) return static_cast<int>(found - fingers.begin());
    if (!landing) return -1;
    // The lowest free id, as phones number fingers.
    auto free = std::find(fingers.begin(), fingers.end(), kFreeSlot);
    if (free != fingers.end()) {
        *free = sdlFinger;
        return static_cast<int>(free - fingers.begin());
    }
    fingers.push_back(sdlFinger);
    return static_cast<int>(fingers.size() - 1);
}

void WindowBackend::HandleWindowEvent(const SDL_Event& event, Engine& engine) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.PostFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.PostFocus(false);
            // Keys let go of while another window has focus never report their release.
            InputFeed::ReleaseAll();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused) engine.PostPause(true);
            paused = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (paused) engine.PostPause(false);
            paused = false;
            RefreshScreen();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RememberWindowedPlacement();
            RefreshScreen();
            break;
        case SDL_WINDOWEVENT_MOVED:
            RememberWindowedPlacement();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!quitPosted) engine.PostQuit();
            quitPosted = true;
            break;
        default:
            break;
    }
}

void WindowBackend::HandleEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            if (!quitPosted) engine.PostQuit();
            quitPosted = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            bool background = event.type == SDL_APP_WILLENTERBACKGROUND;
            if (background != paused) engine.PostPause(background);
            paused = background;
            break;
        }
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event, engine);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            if (event.type == SDL_KEYDOWN) {
                SDL_Keycode pressed = event.key.keysym.sym;
                Uint16 mods = event.key.keysym.mod;
                if (pressed == SDLK_F11 || (pressed == SDLK_RETURN && (mods & KMOD_ALT))) ToggleFullscreen();
                if (pressed == SDLK_q && (mods & KMOD_CTRL) && !quitPosted) {
                    engine.PostQuit();
                    quitPosted = true;
                }
            }
            KeyCode key = KeyFromSdlScancode(event.key.keysym.scancode);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN)
                InputFeed::PressKey(key);
            else
                InputFeed::ReleaseKey(key);
            break;
        }
        case SDL_TEXTINPUT:
            InputFeed::TypeText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL mirrors touches as mouse events too; the touch events already carry them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            InputFeed::SetMouse(
                WindowPointToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            InputFeed::SetMouse(
                WindowPointToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            int button = MouseButtonFromSdl(event.button.button);
            if (button < 0) break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                InputFeed::PressMouseButton(button);
            else
                InputFeed::ReleaseMouseButton(button);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputFeed::Scroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            break;
        }
        case SDL_FINGERDOWN: {
            InputFeed::SetTouchSupported(true);
            int id = FingerSlot(event.tfinger.fingerId, true);
            InputFeed::BeginTouch(id, NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = FingerSlot(event.tfinger.fingerId, false);
            if (id >= 0) InputFeed::MoveTouch(id, NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerSlot(event.tfinger.fingerId, false);
            if (id < 0) break;
            InputFeed::EndTouch(id, NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            fingers[static_cast<std::size_t>(id)] = kFreeSlot;
            break;
        }
        default:
            gamepads.HandleEvent(event);
            break;
    }
}

void WindowBackend::PollEvents(Engine& engine) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter != 0)
        frameTime =
            static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    SyncTextInput();
    if (auto full = Screen::TakeFullScreenRequest(); full && *full != window.IsFullscreen())
        ToggleFullscreen();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!eventFilter || !eventFilter(event)) HandleEvent(event, engine);
    if (XConnectionLost() && !lostReported) {
        lostReported = true;
        Log::Warning("The connection to the window system was lost; saving and quitting");
        if (!quitPosted) engine.PostQuit();
        quitPosted = true;
    }
    if (int error = lostWindowError.load(); error != 0 && !lostReported) {
        lostReported = true;
        Log::Warning("The window system reported error {} (the window may be gone); saving and quitting",
                     error);
        if (!quitPosted) engine.PostQuit();
        quitPosted = true;
    }
    InputFeed::NextFrame();
}

void WindowBackend::SyncTextInput() {
    bool wanted = Input::TextInputRequested();
    // Comparing with SDL's own state means it is called only on a change. The text area is
    // therefore passed on once, when input starts.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (!wanted) {
        SDL_StopTextInput();
        return;
    }
    // The input method's window goes beside the text, in window points counted from the top.
    Rect area = Input::TextInputArea();
    int windowWidth = 0, windowHeight = 0;
    window.WindowSize(windowWidth, windowHeight);
    float scaleX = Screen::Width() > 0 ? static_cast<float>(windowWidth) / Screen::Width() : 1.0f;
    float scaleY = Screen::Height() > 0 ? static_cast<float>(windowHeight) / Screen::Height() : 1.0f;
    // The reverse of WindowPointToPixels. In a 1440 pixel drawable shown in a 720 point window, an
    // area whose top edge is at pixel 240 starts (1440 - 240) * 0.5 = 600 points from the top.
    SDL_Rect rect{static_cast<int>(area.x * scaleX),
                  static_cast<int>((Screen::Height() - area.YMax()) * scaleY),
                  static_cast<int>(area.width * scaleX), static_cast<int>(area.height * scaleY)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void WindowBackend::Present() {
    // A swap on a dead connection could wait for a server that is gone.
    if (!XConnectionLost()) window.Swap();
    Pace();
}

void WindowBackend::Pace() {
    const bool outOfSight = window.IsOutOfSight();
    double interval = FrameInterval(window.VsyncOn(), window.RefreshRate(), outOfSight);
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (interval > 0.0 && lastPresent != 0) {
        auto due = lastPresent + static_cast<std::uint64_t>(interval * frequency);
        std::uint64_t now = SDL_GetPerformanceCounter();
        // Slept, not spun: the next frame is due one interval after this one's due time, so a sleep's
        // overshoot (a fraction of a millisecond) never adds up. Out of sight, an event for the window
        // (shown again, a key) ends the wait at once.
        if (due > now) {
            double seconds = static_cast<double>(due - now) / frequency;
            if (outOfSight)
                SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
            else
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        // A frame that ran long starts the next wait from now rather than trying to catch up.
        now = SDL_GetPerformanceCounter();
        lastPresent = now > due + static_cast<std::uint64_t>(interval * frequency) ? now : due;
        return;
    }
    lastPresent = SDL_GetPerformanceCounter();
}

void WindowBackend::ToggleFullscreen() {
    window.SetFullscreen(!window.IsFullscreen());
    Screen::ReportFullScreen(window.IsFullscreen());
    RefreshScreen();
}

void WindowBackend::RememberWindowedPlacement() {
    // Only an ordinary window's placement is recorded. A 1280x720 window made fullscreen on a
    // 1920x1080 display is still remembered as 1280x720, so it has that size to return to in a
    // later run.
    if (!window.IsOpen() || window.IsFullscreen() || window.IsOutOfSight()) return;
    if (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_MAXIMIZED) return;
    window.Position(windowedX, windowedY);
    window.WindowSize(windowedWidth, windowedHeight);
}

std::string WindowBackend::PlacementJson() const {
    nlohmann::ordered_json placement;
    placement["x"] = windowedX;
    placement["y"] = windowedY;
    placement["width"] = windowedWidth;
    placement["height"] = windowedHeight;
    placement["fullscreen"] = window.IsFullscreen();
    return placement.dump();
}

void WindowBackend::LoadPlacement(SdlGlWindow::Options& windowOptions) const {
    if (options.placementFile.empty()) return;
    std::ifstream in(options.placementFile);
    // No file is the normal case on a first run, so it passes without a warning.
    if (!in) return;
    // With exceptions turned off, broken text yields a discarded value. That is not an object
    // either, so the check below covers both cases.
    auto placement = nlohmann::json::parse(in, nullptr, false);
    if (!placement.is_object()) {
        Log::Warning("The window placement in {} is not readable; the window opens at its default",
                     options.placementFile.string());
        return;
    }
    // Checks the type before reading, so a missing key or a value such as "wide" or 12.5 counts as
    // absent and does not throw.
    auto number = [&](const char* key) -> std::optional<int> {
        auto found = placement.find(key);
        if (found == placement.end() || !found->is_number_integer()) return std::nullopt;
        return found->get<int>();
    };
    auto width = number("width"), height = number("height");
    // The size is taken as a pair or not at all: 1280 by 20000 leaves both defaults in place.
    if (!options.keepSize && width && height && *width > 0 && *height > 0 && *width <= 16384 &&
        *height <= 16384) {
        windowOptions.width = *width;
        windowOptions.height = *height;
    }
    windowOptions.x = number("x");
    windowOptions.y = number("y");
    // One coordinate alone is no position, so both are dropped. Negative values are let through,
    // as a display left of the main one has them.
    if (!windowOptions.x || !windowOptions.y) windowOptions.x = windowOptions.y = std::nullopt;
    if (auto full = placement.find("fullscreen"); full != placement.end() && full->is_boolean())
        windowOptions.fullscreen = full->get<bool>();
    // A saved position is checked against the display like any other; a size asked for on purpose
    // is still kept as it is.
    if (!options.keepSize) windowOptions.fitToDisplay = true;
}

void WindowBackend::SavePlacement() const {
    if (options.placementFile.empty() || windowedWidth <= 0 || windowedHeight <= 0) return;
    // Merged, so the other settings kept in the same file (the render quality) stay.
    if (!MergeIntoSettingsFile(options.placementFile, nlohmann::json::parse(PlacementJson())))
        Log::Warning("The window placement is not kept for the next run");
}

}  // namespace engine
