#include "game/scene/LoadingScreen.h"

namespace Zelk::UI {

void LoadingScreen::Display(bool display, const std::string& displayMessage) {
    if (displayStateIsLocked) return;
    OnDisplay(display);
    if (engine::Text* message = textLoadingMessage.Get()) message->SetText(displayMessage);
}

void LoadingScreen::OnDisplay(bool display) {
    if (engine::GameObject* screen = screenObject.Get()) screen->SetActive(display);
}

}  // namespace Zelk::UI
