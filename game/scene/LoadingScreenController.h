#pragma once

#include <string>

namespace Zelk::UI {

// The loading screen from anywhere: the one LoadingScreen, made from "Zelk/LoadingScreen" when it is
// first needed.
class LoadingScreenController {
public:
    static void Display(bool display, const std::string& loadingMessage);
    static void LockCurrentDisplayState(bool lockDisplayState);
};

}  // namespace Zelk::UI
