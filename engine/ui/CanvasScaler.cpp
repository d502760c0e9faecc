/*
 * Turns a pixel area and a screen density into pixels per canvas unit; the canvas divides its area
 * by the result to get its size.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(const glm::vec2& pixels, float dpi) const {
    switch (uiScaleMode) {
        case CanvasScalerMode::ConstantPixelSize:
            return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        case CanvasScalerMode::ConstantPhysicalSize: {
            // A 320 dpi screen against a reference of 160 gives 2; an unknown density falls back
            // to 96 and gives 0.6.
            float screenDpi = dpi > 0.0f ? dpi : fallbackScreenDpi;
            if (screenDpi <= 0.0f || referenceDpi <= 0.0f) return 1.0f;
            return screenDpi / referenceDpi;
        }
        case CanvasScalerMode::ScaleWithScreenSize:
            break;
    }
    if (pixels.x <= 0.0f || pixels.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    float byWidth = pixels.x / referenceResolution.x;
    float byHeight = pixels.y / referenceResolution.y;
    // A 1080 by 2400 screen on a 1080 by 1920 reference has ratios 1 and 1.25. Expand takes 1, a
    // canvas of 1080 by 2400; Shrink takes 1.25, a canvas of 864 by 1920.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blended in log space, so a screen twice as wide and half as tall comes out at 1 at a 0.5 match.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(byWidth);
    float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
