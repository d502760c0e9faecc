/*
 * Turns a UI element's screen rectangle into a world position for this object, which stays put
 * while the camera is missing or inactive.
 */
#include "game/hud/ScreenAnchor.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void ScreenAnchor::Follow() {
    auto* camera = viewCamera.Get();
    auto* target = uiTarget.Get();
    if (!camera || !target || !camera->IsActiveAndEnabled()) return;
    const engine::Rect rect = engine::RectTransformUtility::ScreenRect(*target);
    // The rectangle's centre: x 100 and width 40 give 120.
    const glm::vec3 screen(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, distance);
    GetTransform().SetPosition(camera->ScreenToWorldPoint(screen));
}
