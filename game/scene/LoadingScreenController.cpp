#include "game/scene/LoadingScreenController.h"

#include "game/scene/LoadingScreen.h"
#include "game/scene/UiController.h"

namespace Zelk::UI {

void LoadingScreenController::Display(bool display, const std::string& loadingMessage) {
    UiController::GetUiCanvas<LoadingScreen>().Display(display, loadingMessage);
}

void LoadingScreenController::LockCurrentDisplayState(bool lockDisplayState) {
    UiController::GetUiCanvas<LoadingScreen>().LockCurrentDisplayState(lockDisplayState);
}

}  // namespace Zelk::UI
