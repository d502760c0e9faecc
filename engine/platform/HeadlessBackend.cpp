#include "engine/platform/HeadlessBackend.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(HeadlessBackendOptions options) : options(std::move(options)) {
    if (this->options.frameTime <= 0.0) {
        Log::Error("Headless frame time must be positive, not {} s; used 1/60 s", this->options.frameTime);
        this->options.frameTime = 1.0 / 60.0;
    }
}

HeadlessBackend::~HeadlessBackend() {
    Shutdown();
}

bool HeadlessBackend::Init() {
    // Whoever opens audio later gets silence rather than a missing sound card.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Screen::SetSize(options.width, options.height);
    Screen::SetDpi(options.dpi);
    if (!options.render) return true;

    bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("SDL_VIDEODRIVER") && !hasDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlGlWindow::Options windowOptions;
    windowOptions.title = "Merge Isle (headless)";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.visible = false;
    windowOptions.resizable = false;
    // One pixel per point, so the frame is exactly the size asked for.
    windowOptions.highDpi = false;
    windowOptions.vsync = false;
    if (!window.Open(windowOptions)) return false;
    return true;
}

void HeadlessBackend::Shutdown() {
    window.Close();
}

void HeadlessBackend::PollEvents(Engine& /*engine*/) {
    // Only code feeds a headless run; whatever the hidden window reports is dropped.
    if (window.IsOpen()) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    InputFeed::NextFrame();
}

void HeadlessBackend::Present() {
    window.Swap();
}

DisplayInfo HeadlessBackend::Display() const {
    return {Screen::Width(), Screen::Height(), Screen::Dpi(), Screen::SafeArea()};
}

void HeadlessBackend::SetFrameTime(double seconds) {
    if (seconds <= 0.0) {
        Log::Error("Headless frame time must be positive, not {} s; kept {} s", seconds, options.frameTime);
        return;
    }
    options.frameTime = seconds;
}

}  // namespace engine
