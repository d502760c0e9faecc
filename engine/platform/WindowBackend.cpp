#include "platform/WindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "input/InputFeed.h"
#include "platform/Screen.h"
#include "platform/SdlKeyMap.h"

namespace engine {

namespace {
constexpr std::int64_t kFreeSlot = -1;
}  // namespace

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
    if (!window.Open(windowOptions)) return false;
    RefreshScreen();
    InputFeed::SetMousePresent(true);
    InputFeed::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void WindowBackend::Shutdown() {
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

glm::vec2 WindowBackend::WindowPointToPixels(float x, float y) const {
    int windowWidth = 0, windowHeight = 0;
    window.WindowSize(windowWidth, windowHeight);
    float scaleX = windowWidth > 0 ? static_cast<float>(Screen::Width()) / windowWidth : 1.0f;
    float scaleY = windowHeight > 0 ? static_cast<float>(Screen::Height()) / windowHeight : 1.0f;
    // Window points run down from the top; pixels run up from the bottom.
    return {x * scaleX, static_cast<float>(Screen::Height() - 1) - y * scaleY};
}

glm::vec2 WindowBackend::NormalizedToPixels(float x, float y) const {
    float width = static_cast<float>(std::max(1, Screen::Width()));
    float height = static_cast<float>(std::max(1, Screen::Height()));
    return {std::clamp(x * width, 0.0f, width - 1.0f), std::clamp((1.0f - y) * height, 0.0f, height - 1.0f)};
}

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
                    RefreshScreen();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!quitPosted) engine.PostQuit();
                    quitPosted = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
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
            break;
    }
}

void WindowBackend::PollEvents(Engine& engine) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter != 0)
        frameTime =
            static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!eventFilter || !eventFilter(event)) HandleEvent(event, engine);
    InputFeed::NextFrame();
}

void WindowBackend::Present() {
    window.Swap();
}

}  // namespace engine
