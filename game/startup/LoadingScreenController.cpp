/*
 * Forwards loading screen requests to the LoadingScreen canvas, asking UiController for it on each
 * call so that no reference to it is kept here.
 */
#include "game/startup/LoadingScreenController.h"

#include "game/startup/LoadingScreen.h"
#include "game/startup/UiController.h"

namespace Zelk::UI {

void LoadingScreenController::Display(bool display, const std::string& loadingMessage) {
    UiController::GetUiCanvas<LoadingScreen>().Display(display, loadingMessage);
}

void LoadingScreenController::LockCurrentDisplayState(bool lockDisplayState) {
    UiController::GetUiCanvas<LoadingScreen>().LockCurrentDisplayState(lockDisplayState);
}

}  // namespace Zelk::UI
