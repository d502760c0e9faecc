#pragma once

#include <string>

namespace engine {

class GameObject;

// A plain strip of text across the top of the screen, above every other canvas, for a message the
// player must see whatever scene is up (progress that will not be kept). It lives in the persistent
// scene for the rest of the run.
GameObject* ShowScreenNotice(const std::string& text);

}  // namespace engine
