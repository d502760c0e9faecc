#pragma once

#include <string>

namespace engine {

// A modal error box with one button, for what the player must read before the game ends (it cannot
// start, another game holds its saves). Works before the window backend starts; false when no box
// could be shown (no display), in which case standard error is all there is.
bool ShowErrorMessageBox(const std::string& title, const std::string& text);

}  // namespace engine
