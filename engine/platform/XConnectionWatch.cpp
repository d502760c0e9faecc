#include "engine/platform/XConnectionWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> lost{false};

int OnConnectionLost(Display*) {
    lost.store(true);
    return 0;
}

// Returning, instead of exiting as Xlib's own handler does, leaves the connection marked dead.
void StayAfterConnectionLost(Display*, void*) {}
}  // namespace

bool WatchXConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // The library SDL itself loaded; the game does not link it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    const bool watched = setHandler && setExitHandler;
    if (watched) {
        setHandler(&OnConnectionLost);
        setExitHandler(info.info.x11.display, &StayAfterConnectionLost, nullptr);
    }
    dlclose(xlib);
    return watched;
}

bool XConnectionLost() {
    return lost.load();
}

}  // namespace engine
