#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CanvasScalerMode {
    // One canvas unit is scaleFactor pixels, whatever the screen.
    ConstantPixelSize,
    // The layout is made for referenceResolution units and scaled to the screen (see ScreenMatchMode).
    ScaleWithScreenSize,
    // One canvas unit is 1/referenceDpi inch on the screen, from the screen's dots per inch.
    ConstantPhysicalSize,
};

enum class ScreenMatchMode {
    // Follows the width (match 0), the height (match 1) or a blend in between; on a screen of
    // another shape the other side of the canvas grows or shrinks.
    MatchWidthOrHeight,
    // The whole reference area fits inside the screen: the canvas is at least the reference
    // resolution both ways, so a layout kept within it shows whole on any shape.
    Expand,
    // The screen fits inside the reference area: the canvas is at most the reference both ways.
    Shrink,
};

// How a root screen canvas turns screen pixels into its own units. On the canvas's object; a canvas
// without one uses its own scale fields.
class CanvasScaler : public Component {
public:
    CanvasScalerMode uiScaleMode = CanvasScalerMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                         // pixels per unit, ConstantPixelSize
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // units; a portrait phone
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 the width, 1 the height
    float referenceDpi = 160.0f;      // ConstantPhysicalSize: units per inch
    float fallbackScreenDpi = 96.0f;  // dots per inch when the screen does not say

    // Pixels per canvas unit on a screen area of that many pixels at that many dots per inch (0 when
    // unknown). A degenerate area (a minimised window) or setting gives 1.
    float ScaleFor(const glm::vec2& pixels, float dpi) const;
};

}  // namespace engine
