// How a canvas scaler turns a screen into canvas units, per mode, on screens of several shapes.
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"

namespace {

using engine::CanvasScaler;
using engine::CanvasScalerMode;
using engine::ScreenMatchMode;

// One row of the table: the scaler's settings, the screen it is asked about and the scale it
// should give.
struct ScaleCase {
    const char* what;
    CanvasScalerMode mode;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    glm::vec2 screen;  // pixels
    // Zero means that the screen's dpi is not known.
    float dpi;
    float expected;  // pixels per unit
};

TEST(CanvasScaler, EachModeGivesThePixelsPerUnitOfItsRule) {
    // The reference size is left at its default, which these numbers take to be 1080 x 1920: 540 /
    // 1080 is 0.5 and 720 / 1920 is 0.375. The even blend has ratios of 2 and 0.5 and expects 1,
    // their geometric mean, where a plain average would give 1.25. For 1280 x 720, Expand takes
    // the smaller ratio, 0.375, and Shrink the larger, 1280 / 1080. Physical size divides the dpi
    // by 160, so 320 gives 2, and an unknown dpi counts as 96.
    const ScaleCase cases[] = {
        {"constant pixel size ignores the screen",
         CanvasScalerMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         {3000, 200},
         96,
         2.0f},
        {"width match on a phone at half the reference",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         {540, 960},
         0,
         0.5f},
        {"height match follows the height alone",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1.0f,
         {1280, 720},
         0,
         0.375f},
        {"an even blend of twice as wide and half as tall is 1",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {2160, 960},
         0,
         1.0f},
        {"expand fits the reference inside a landscape window",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0.0f,
         {1280, 720},
         0,
         0.375f},
        {"expand fits the reference inside a narrow portrait",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0.0f,
         {400, 960},
         0,
         400.0f / 1080.0f},
        {"shrink lets the reference overflow the smaller side",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::Shrink,
         0.0f,
         {1280, 720},
         0,
         1280.0f / 1080.0f},
        {"a minimised window keeps one pixel per unit",
         CanvasScalerMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0.0f,
         {0, 0},
         0,
         1.0f},
        {"physical size from the screen's dpi",
         CanvasScalerMode::ConstantPhysicalSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         {540, 960},
         320,
         2.0f},
        {"physical size falls back when the dpi is unknown",
         CanvasScalerMode::ConstantPhysicalSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         {540, 960},
         0,
         96.0f / 160.0f},
    };
    for (const auto& c : cases) {
        CanvasScaler scaler;
        scaler.uiScaleMode = c.mode;
        // Set for each mode, though only constant pixel size should use it. The width match, for
        // one, still expects 0.5 and not 1.
        scaler.scaleFactor = 2.0f;
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.matchWidthOrHeight;
        // The tolerance is for ratios such as 400 / 1080, which a float cannot hold exactly.
        EXPECT_NEAR(scaler.ScaleFor(c.screen, c.dpi), c.expected, 1e-5f) << c.what;
    }
}

}  // namespace
