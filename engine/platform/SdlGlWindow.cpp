#include "platform/SdlGlWindow.h"

#include <SDL.h>

#include "core/Log.h"
#include "render/GraphicsContext.h"

namespace engine {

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
    videoStarted = true;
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
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        Log::Error("SDL window {}x{} cannot be made (video driver {}): {}", options.width, options.height,
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none", SDL_GetError());
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("OpenGL 3.3 core context cannot be made (video driver {}): {}",
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning("Vsync is not available: {}", SDL_GetError());
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    GraphicsContext::NotifyCreated();
    return true;
}

void SdlGlWindow::Close() {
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

void SdlGlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

}  // namespace engine
