#include "game/scene/LoadingScreenController.h"

#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "game/scene/LoadingScreen.h"
#include "game/scene/UiController.h"
#include "game/scene/ZelkResourcesHelper.h"

namespace Zelk::UI {
namespace {

// A reset or a load goes on without its screen when the screen's template is missing or broken: the
// screen only covers the wait, and stopping half-way would leave the game neither reset nor as it was.
void OnScreen(const std::function<void(LoadingScreen&)>& call) {
    try {
        call(UiController::GetUiCanvas<LoadingScreen>());
    } catch (const std::exception& error) {
        engine::Log::Error("{}.json: {}; going on without a loading screen",
                           ZelkResourcesHelper::PathFor(typeid(LoadingScreen)), error.what());
    }
}

}  // namespace

void LoadingScreenController::Display(bool display, const std::string& loadingMessage) {
    OnScreen([&](LoadingScreen& screen) { screen.Display(display, loadingMessage); });
}

void LoadingScreenController::LockCurrentDisplayState(bool lockDisplayState) {
    OnScreen([&](LoadingScreen& screen) { screen.LockCurrentDisplayState(lockDisplayState); });
}

}  // namespace Zelk::UI
