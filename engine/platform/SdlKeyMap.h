#pragma once

#include "engine/input/KeyCode.h"

namespace engine {

// The engine key at an SDL scancode; None for keys the engine does not name.
KeyCode KeyFromSdlScancode(int scancode);
// SDL's button number (1 left, 2 middle, 3 right, 4 and 5 side) as the engine's (MouseButton); -1 for others.
int MouseButtonFromSdl(int button);

}  // namespace engine
