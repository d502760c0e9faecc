#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Geometry.h"

namespace engine {
class Camera;
}

namespace Zelk::General {

// Conversions between screen pixels and physical inches, so that gestures and tap tolerances feel
// the same on every screen. Screen positions are pixels with the origin bottom-left.
class ScreenHelper {
public:
    // inches; the screen diagonal assumed when the platform does not report a density
    static constexpr float DefaultScreenSize = 5.5f;

    // (width, height) in pixels.
    static glm::vec2 ScreenResolution();
    // Pixels per inch: the reported density when it is at least 1, else the diagonal over
    // DefaultScreenSize. 0 for a zero-size screen that reports no density.
    static float ScreenDpi();
    // The diagonal in inches; 0 when the density is 0.
    static float PhysicalScreenSizeInInches();

    // 0 when the density is unknown and the screen has no size (a minimised window), never NaN.
    static float ConvertPixelsToInches(float pixels);
    static glm::vec2 ConvertPixelsToInches(const glm::vec2& pixels);
    static float ConvertInchesToPixels(float inches);
    static glm::vec2 ConvertInchesToPixels(const glm::vec2& inches);

    // The screen area a world-space box covers as the view sees it. The rectangle's x and y hold the
    // centre of the projection (not its lower-left corner); width and height its size, in pixels.
    static engine::Rect ConvertWorldBoundsToScreenRect(const engine::Bounds& box, const engine::Camera& view);
};

}  // namespace Zelk::General
