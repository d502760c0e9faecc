/*
 * Measures in screen space: the object's box is projected to a rectangle, the gap to the touch is
 * taken in pixels, then converted to inches.
 */
#include "game/merge/TouchObjectHelper.h"

#include "game/merge/ScreenHelper.h"

namespace Zelk::General {

namespace {
constexpr float kFlatDepth = 0.1f;  // pixels; gives the screen box a volume so Contains works on it
}

float TouchObjectHelper::GetDistanceInInchesToClosestPointOnBounds(const glm::vec2& touchPosition,
                                                                   const engine::Camera& view,
                                                                   const engine::Bounds& objectBounds) {
    engine::Rect rect = ScreenHelper::ConvertWorldBoundsToScreenRect(objectBounds, view);
    // The rectangle's x and y are already its centre, which is what the box needs here, so no
    // half-size is added.
    engine::Bounds flat({rect.x, rect.y, 0.0f}, {rect.width, rect.height, kFlatDepth});
    glm::vec3 touch{touchPosition, 0.0f};
    if (flat.Contains(touch)) return 0.0f;
    float pixels = glm::length(flat.ClosestPoint(touch) - touch);
    return ScreenHelper::ConvertPixelsToInches(pixels);
}

}  // namespace Zelk::General
