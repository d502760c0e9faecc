/*
 * Sends addresses to whichever browser is held in one process-wide slot, which is filled with the
 * logging one on first use if empty.
 */
#include "engine/platform/Browser.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<IBrowser>& Slot() {
    static std::unique_ptr<IBrowser> browser;
    return browser;
}
}  // namespace

bool SystemBrowser::OpenUrl(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("The browser could not open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

bool LoggingBrowser::OpenUrl(const std::string& address) {
    Log::Info("Browser: would open {}", address);
    return true;
}

IBrowser& Browser::Current() {
    auto& browser = Slot();
    if (!browser) browser = std::make_unique<LoggingBrowser>();
    return *browser;
}

void Browser::Set(std::unique_ptr<IBrowser> browser) {
    // The previous browser is destroyed here, so references obtained from Current must not be kept
    // across this call.
    Slot() = std::move(browser);
}

}  // namespace engine
