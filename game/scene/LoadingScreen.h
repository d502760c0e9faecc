#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/scene/UiCanvas.h"

namespace Zelk::UI {

// The screen shown while a scene loads or the game resets: a panel with a message. While locked it
// ignores every request to show or hide it.
class LoadingScreen : public UiCanvas {
public:
    engine::Ref<engine::GameObject> screenObject;  // shown and hidden
    engine::Ref<engine::Text> textLoadingMessage;  // the message
    bool displayStateIsLocked = false;

    void LockCurrentDisplayState(bool lockDisplayState) { displayStateIsLocked = lockDisplayState; }
    // Shows or hides the screen with the message; nothing while locked.
    virtual void Display(bool display, const std::string& displayMessage);
    virtual void OnDisplay(bool display);
};

}  // namespace Zelk::UI
