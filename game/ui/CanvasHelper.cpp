/*
 * Converts between world, canvas and screen positions. Both functions branch on the canvas's
 * render mode: an overlay canvas is measured by its own corners, while other modes go through the
 * canvas's event camera when it has one.
 */
#include "game/ui/CanvasHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Zelk::General {

glm::vec3 CanvasHelper::ConvertWorldToRelativeCanvasPosition(const engine::Camera& worldCamera,
                                                             const glm::vec3& worldPosition,
                                                             engine::Canvas& canvas) {
    glm::vec3 viewport = worldCamera.WorldToViewportPoint(worldPosition);
    // A point behind the camera projects mirrored, so both axes are flipped and the depth made
    // positive: (0.3, 0.6, -5) becomes (0.7, 0.4, 5).
    if (viewport.z < 0.0f) viewport = glm::vec3(1.0f - viewport.x, 1.0f - viewport.y, -viewport.z);
    auto& rect = engine::RectTransform::Of(canvas.GetGameObject());
    if (const auto* through = canvas.EventCamera();
        through && canvas.renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay) {
        // On the canvas's plane, where a camera canvas sits in front of its camera.
        if (canvas.renderMode == engine::CanvasRenderMode::ScreenSpaceCamera)
            viewport.z = canvas.planeDistance;
        return through->ViewportToWorldPoint(viewport);
    }
    // The corners are read next, so pending layout changes must be applied first.
    rect.RefreshLayout();
    // The canvas rectangle spans the screen in pixels: its corners carry the size and scale alike.
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites. If they span x from 0 to 1920, a viewport x of 0.25
    // lands at 480.
    const glm::vec3 low = corners[0];
    const glm::vec3 high = corners[2];
    return {low.x + viewport.x * (high.x - low.x), low.y + viewport.y * (high.y - low.y),
            rect.GetTransform().Position().z};
}

}  // namespace Zelk::General

engine::Bounds RectTransformExtensions::GetScreenBounds(engine::RectTransform& rectangle,
                                                        engine::Canvas& canvas, bool flattenZ) {
    rectangle.RefreshLayout();
    const auto corners = rectangle.GetWorldCorners();
    glm::vec3 low = corners[0];
    glm::vec3 high = corners[2];
    // Overlay corners are already in screen pixels; others are projected, or kept as world
    // positions if there is no event camera.
    if (canvas.renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay) {
        if (const auto* through = canvas.EventCamera()) {
            low = through->WorldToScreenPoint(low);
            high = through->WorldToScreenPoint(high);
        }
    }
    glm::vec3 centre = (low + high) * 0.5f;
    // Flattening changes only the centre; the depth is 1 either way. Corners (100, 50) and (300,
    // 150) give centre (200, 100).
    if (flattenZ) centre.z = 0.0f;
    return engine::Bounds(centre, {high.x - low.x, high.y - low.y, 1.0f});
}
