/*
 * Converts between pixels and inches, with every conversion resting on ScreenDpi, and projects
 * world boxes to screen rectangles. Nothing is cached, so a change of resolution or density takes
 * effect on the next call.
 */
#include "game/merge/ScreenHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace Zelk::General {

namespace {
float DiagonalPixels() {
    glm::vec2 size = ScreenHelper::ScreenResolution();
    return std::sqrt(size.x * size.x + size.y * size.y);
}
}  // namespace

glm::vec2 ScreenHelper::ScreenResolution() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

float ScreenHelper::ScreenDpi() {
    float reported = engine::Screen::Dpi();
    if (reported >= 1.0f) return reported;
    // A 1080 by 1920 screen has a diagonal of about 2203 pixels, which over 5.5 inches gives about
    // 400 pixels per inch.
    return DiagonalPixels() / DefaultScreenSize;
}

float ScreenHelper::PhysicalScreenSizeInInches() {
    float dpi = ScreenDpi();
    // With the fallback density this comes back to DefaultScreenSize, since the diagonal cancels
    // out.
    return dpi > 0.0f ? DiagonalPixels() / dpi : 0.0f;
}

// Divides by the density rather than going through the diagonal, which is the same number on a real
// screen and stays finite when the diagonal is 0.
float ScreenHelper::ConvertPixelsToInches(float pixels) {
    float dpi = ScreenDpi();
    return dpi > 0.0f ? pixels / dpi : 0.0f;
}

glm::vec2 ScreenHelper::ConvertPixelsToInches(const glm::vec2& pixels) {
    return {ConvertPixelsToInches(pixels.x), ConvertPixelsToInches(pixels.y)};
}

float ScreenHelper::ConvertInchesToPixels(float inches) {
    return inches * ScreenDpi();
}

glm::vec2 ScreenHelper::ConvertInchesToPixels(const glm::vec2& inches) {
    return {ConvertInchesToPixels(inches.x), ConvertInchesToPixels(inches.y)};
}

engine::Rect ScreenHelper::ConvertWorldBoundsToScreenRect(const engine::Bounds& box,
                                                          const engine::Camera& view) {
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index pick the side on x, y and z. Corner 5, binary 101, gives
        // (1, -1, 1).
        glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        glm::vec2 screen = glm::vec2(view.WorldToScreenPoint(box.center + box.extents * sign));
        // The first corner seeds both limits. Starting from the zeros instead would stretch the
        // rectangle to the screen origin.
        low = corner == 0 ? screen : glm::min(low, screen);
        high = corner == 0 ? screen : glm::max(high, screen);
    }
    // Limits of (100, 200) and (180, 260) give centre (140, 230), width 80 and height 60.
    return {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

}  // namespace Zelk::General
