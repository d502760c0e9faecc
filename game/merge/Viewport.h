#pragma once

#include <glm/glm.hpp>

namespace Zelk::General {

// Insets of the screen, each a fraction of the screen's height (top, bottom) or width (left,
// right) from 0 to 1: the part of the screen that other UI leaves for the view.
struct Viewport {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    Viewport() = default;
    Viewport(float top, float bottom, float left, float right)
        : top(top), bottom(bottom), left(left), right(right) {}

    // The centre of the area left after the insets, in screen pixels (origin bottom-left); z is 0.
    glm::vec3 GetViewportCenterOnScreen() const;
};

}  // namespace Zelk::General
