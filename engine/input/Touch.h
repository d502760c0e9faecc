#pragma once

#include <glm/glm.hpp>

namespace engine {

// A touch is Began for exactly one frame and Ended or Canceled for exactly one frame, even when the
// finger went down and up between two frames.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;               // small and stable while the finger is down; reused afterwards
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The pointer that drives single-pointer interaction: the first touch while any finger is down,
// else the mouse with its left button.
struct PointerState {
    bool present = false;  // a mouse is there or a finger is down
    bool isTouch = false;
    int fingerId = -1;         // -1 for the mouse
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    glm::vec2 delta{0.0f};     // pixels moved since the previous frame
    bool pressed = false;      // held down this frame
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool canceled = false;  // the touch was taken away (a system gesture), not lifted
};

}  // namespace engine
