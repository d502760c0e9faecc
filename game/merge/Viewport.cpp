/*
 * Finds the middle of the uncovered screen area by shifting the screen's centre by half of each
 * inset: on a width of 1000, left 0.2 gives x 600.
 */
#include "game/merge/Viewport.h"

#include "engine/platform/Screen.h"

namespace Zelk::General {

glm::vec3 Viewport::GetViewportCenterOnScreen() const {
    auto width = static_cast<float>(engine::Screen::Width());
    auto height = static_cast<float>(engine::Screen::Height());
    return {width * 0.5f + left * 0.5f * width - right * 0.5f * width,
            height * 0.5f - top * 0.5f * height + bottom * 0.5f * height, 0.0f};
}

}  // namespace Zelk::General
