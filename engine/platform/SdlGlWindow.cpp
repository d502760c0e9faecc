/*
 * Owns an SDL window with its OpenGL context, from starting the video subsystem to tearing it
 * down. Open goes through subsystem, attributes, size and position, window, context and swap
 * interval in that order; if the window or context fails it calls Close, which undoes just the
 * steps that were reached. GraphicsContext is told once the context is current, and again before
 * it is deleted. The query methods answer zero or false when there is no window.
 */
#include "engine/platform/SdlGlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/GraphicsContext.h"

namespace engine {

namespace {
// How long the window manager may take to place a new window (a millisecond or two, typically).
constexpr Uint64 kPlacementWaitMilliseconds = 100;
}  // namespace

SdlGlWindow::~SdlGlWindow() {
    Close();
}

bool SdlGlWindow::Open(const Options& options) {
    if (IsOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("SDL video cannot start (driver {}): {}",
                   SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "default", SDL_GetError());
        return false;
    }
    // Set right after the start, so Close stops the subsystem even when a later step fails.
    videoStarted = true;
    // SDL reads these attributes when it makes the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A click that gives the window focus is also a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    int width = std::max(options.width, options.minimumWidth);
    int height = std::max(options.height, options.minimumHeight);
    int x = options.x.value_or(SDL_WINDOWPOS_CENTERED);
    int y = options.y.value_or(SDL_WINDOWPOS_CENTERED);
    SDL_Rect usable{};
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Room for the title bar and frame the window manager adds around the drawable area.
        constexpr int kDecoration = 40;  // window points
        // For example, 540x960 on a display with 1280x760 usable points at 0,0 has 1280x720 to fit
        // in and becomes 405x720. Unless an asked position holds, it goes to x = 437 and y = 20,
        // half the decoration allowance below the top.
        FitSizeInto(width, height, usable.w, usable.h - kDecoration);
        // An asked position is kept only when both coordinates are set and the whole window, at
        // its fitted size, lies inside the usable bounds; otherwise both coordinates are replaced.
        bool placed = options.x && options.y;
        bool onScreen = placed && *options.x >= usable.x && *options.y >= usable.y &&
                        *options.x + width <= usable.x + usable.w &&
                        *options.y + height <= usable.y + usable.h;
        if (!onScreen) {
            x = usable.x + (usable.w - width) / 2;
            y = usable.y + std::max(0, (usable.h - kDecoration - height) / 2) + kDecoration / 2;
        }
    }
    window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window) {
        Log::Error("SDL window {}x{} cannot be made (video driver {}): {}", width, height,
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none", SDL_GetError());
        Close();
        return false;
    }
    // Skipped when the position was worked out here rather than asked for, and in full screen,
    // where the window covers the display.
    if (options.x && options.y && x == *options.x && y == *options.y && !options.fullscreen)
        KeepAskedPosition(x, y);
    // A side without a minimum gets 1, because SDL refuses a minimum that is not positive.
    if (options.minimumWidth > 0 || options.minimumHeight > 0)
        SDL_SetWindowMinimumSize(window, std::max(1, options.minimumWidth),
                                 std::max(1, options.minimumHeight));
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("OpenGL 3.3 core context cannot be made (video driver {}): {}",
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    vsyncOn = false;
    if (options.vsync) {
        // An interval of -1 asks for adaptive vsync, which swaps a late frame at once instead of
        // waiting for the next refresh. Where that is refused, plain vsync is tried.
        vsyncOn = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!vsyncOn)
            Log::Warning("Vsync is not available ({}); frames are paced by the clock", SDL_GetError());
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    GraphicsContext::NotifyCreated();
    return true;
}

void SdlGlWindow::Close() {
    // Runs in the reverse order of Open and clears each member as it goes, so it can be called
    // twice or after a partly failed Open.
    if (context) {
        GraphicsContext::NotifyDestroyed();
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}

void SdlGlWindow::KeepAskedPosition(int x, int y) {
    // A window manager may place its frame, title bar and all, at the position a new window asks for,
    // so the drawable area lands lower than asked; the position read back (and saved) is the drawable
    // area's, and a window reopened where it was would creep down by a title bar each start. Moving an
    // open window places its drawable area, so a window that landed elsewhere is moved once.
    int atX = x, atY = y;
    const Uint64 giveUp = SDL_GetTicks64() + kPlacementWaitMilliseconds;
    // The position is read at least once, then about every 5 ms; pumping events lets SDL learn
    // where the window manager put the window. The first differing reading ends the wait, and if
    // none comes the window is taken to be in place.
    do {
        SDL_PumpEvents();
        SDL_GetWindowPosition(window, &atX, &atY);
        if (atX != x || atY != y) break;
        SDL_Delay(5);
    } while (SDL_GetTicks64() < giveUp);
    if (atX == x && atY == y) return;
    SDL_SetWindowPosition(window, x, y);
}

void SdlGlWindow::Abandon() {
    // With the members cleared, the destructor's Close finds nothing to do.
    context = nullptr;
    window = nullptr;
    videoStarted = false;
}

void SdlGlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void SdlGlWindow::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

float SdlGlWindow::Dpi() const {
    if (!window) return 0.0f;
    int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

void SdlGlWindow::Position(int& x, int& y) const {
    x = y = 0;
    if (window) SDL_GetWindowPosition(window, &x, &y);
}

int SdlGlWindow::RefreshRate() const {
    if (!window) return 0;
    SDL_DisplayMode mode{};
    // The window's own mode may carry no rate, so the current mode of its display is the second
    // source.
    if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) {
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    }
    return std::max(0, mode.refresh_rate);
}

bool SdlGlWindow::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so both kinds of full screen match.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlGlWindow::SetFullscreen(bool on) {
    if (!window || on == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Full screen cannot be {}: {}", on ? "entered" : "left", SDL_GetError());
}

bool SdlGlWindow::IsOutOfSight() const {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void FitSizeInto(int& width, int& height, int usableWidth, int usableHeight) {
    // Sizes of zero or less leave width and height untouched, which also keeps the divisions below
    // away from zero.
    if (usableWidth <= 0 || usableHeight <= 0 || width <= 0 || height <= 0) return;
    if (width <= usableWidth && height <= usableHeight) return;
    // The tighter side sets the scale for both: 1000x500 into 500x400 takes min(0.5, 0.8) and
    // becomes 500x250.
    double scale =
        std::min(static_cast<double>(usableWidth) / width, static_cast<double>(usableHeight) / height);
    // Fractions are cut off rather than rounded up, so the result stays inside the area; a very
    // thin shape still keeps 1 point.
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

void SdlGlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

}  // namespace engine
