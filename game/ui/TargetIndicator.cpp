/*
 * Keeps an arrow on a world target, or on the edge of a viewport rectangle while the target lies
 * outside it, and fires hooks as the target crosses that edge. Every late update converts the
 * target to a canvas position, places the arrow, turns it, then compares the fresh on-screen
 * result with the stored one. Enabling and setting a target refresh that stored result too, so
 * later updates report changes against it.
 */
#include "game/ui/TargetIndicator.h"

#include <algorithm>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasHelper.h"

namespace Zelk::General::TargetIndicator {

namespace {

// Where the line from a point toward another leaves a box on the far point's side (depth ignored);
// false when the line misses the box or leaves it behind the start.
bool ExitPoint(const glm::vec2& start, const glm::vec2& toward, const engine::Bounds& box, glm::vec2& exit) {
    // Each axis gives the span of multiples of direction that lie within the box, and the spans
    // are intersected. From (0, 0) toward (10, 0) with a box from -2 to 2, x gives -0.2 to 0.2, so
    // the exit is (2, 0).
    const glm::vec2 direction = toward - start;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const glm::vec2 low(box.Min());
    const glm::vec2 high(box.Max());
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this axis's sides: dividing would blow up, so the start must already lie
        // between them.
        if (std::abs(direction[axis]) < 1e-6f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        float a = (low[axis] - start[axis]) / direction[axis];
        float b = (high[axis] - start[axis]) / direction[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    if (enter > leave || leave <= 0.0f) return false;
    exit = start + direction * leave;
    return true;
}

}  // namespace

// The viewport and the origin are not required here; the methods using them handle their absence.
bool TargetIndicator::Ready() const {
    return worldTargetTransform.Get() && worldCamera.Get() && canvas.Get() && indicator.Get();
}

glm::vec3 TargetIndicator::TargetCanvasPosition() const {
    return CanvasHelper::ConvertWorldToRelativeCanvasPosition(
        *worldCamera.Get(), worldTargetTransform.Get()->GetTransform().Position(), *canvas.Get());
}

bool TargetIndicator::TargetOnScreen() const {
    auto* viewport = indicatorViewport.Get();
    // Without a viewport the target counts as on screen, so the arrow follows it everywhere.
    if (!viewport) return true;
    const engine::Bounds box = RectTransformExtensions::GetScreenBounds(*viewport, *canvas.Get(), true);
    glm::vec3 at = TargetCanvasPosition();
    if (canvas.Get()->renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay)
        if (const auto* through = canvas.Get()->EventCamera()) at = through->WorldToScreenPoint(at);
    // Taking the box's own depth leaves x and y to decide the test.
    at.z = box.center.z;
    return box.Contains(at);
}

void TargetIndicator::SetTarget(engine::GameObject* target) {
    worldTargetTransform = target;
    // The new target is kept even when other references are missing; the hooks then stay silent.
    if (!Ready()) return;
    targetIsOnScreen = TargetOnScreen();
    TellScreenState();
}

void TargetIndicator::SetWorldCamera(engine::Camera* camera) {
    worldCamera = camera;
}

void TargetIndicator::Display() {
    isDisplaying = true;
    events.displayEvent.Invoke();
    if (Ready()) TurnArrow(true);
}

void TargetIndicator::Hide() {
    isDisplaying = false;
    events.hideEvent.Invoke();
}

void TargetIndicator::OnTargetEnterScreen() {
    events.targetEnterViewportEvent.Invoke();
}

void TargetIndicator::OnTargetExitScreen() {
    events.targetLeaveViewportEvent.Invoke();
}

void TargetIndicator::TellScreenState() {
    if (targetIsOnScreen)
        OnTargetEnterScreen();
    else
        OnTargetExitScreen();
}

void TargetIndicator::OnEnable() {
    if (!Ready()) return;
    // Turned at once, so the arrow does not swing round from an old rotation.
    TurnArrow(true);
    targetIsOnScreen = TargetOnScreen();
    TellScreenState();
}

void TargetIndicator::OnLateUpdate() {
    if (!Ready()) return;
    // Placing comes before turning, because without an origin the turn is measured from the
    // arrow's own position.
    PlaceArrow();
    TurnArrow(false);
    const bool onScreen = TargetOnScreen();
    if (onScreen == targetIsOnScreen) return;
    targetIsOnScreen = onScreen;
    TellScreenState();
}

void TargetIndicator::MoveArrowTo(const glm::vec3& world) {
    auto* arrow = indicator.Get();
    // The layout is refreshed before reading the position and again after the move, so the turn
    // that follows sees the new place.
    arrow->RefreshLayout();
    const glm::vec3 at = arrow->GetTransform().Position();
    const glm::vec3 scale = arrow->GetTransform().LossyScale();
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return;
    // The world offset is divided by the scale to get anchored units: 10 units off at scale 2 is a
    // shift of 5. A scale near zero has returned above, leaving the arrow where it is.
    const glm::vec2 shift{(world.x - at.x) / scale.x, (world.y - at.y) / scale.y};
    arrow->SetAnchoredPosition(arrow->AnchoredPosition() + shift);
    arrow->RefreshLayout();
}

void TargetIndicator::PlaceArrow() {
    const glm::vec3 target = TargetCanvasPosition();
    auto& onCanvas = *canvas.Get();
    const bool overlay = onCanvas.renderMode == engine::CanvasRenderMode::ScreenSpaceOverlay;
    if (TargetOnScreen()) {
        MoveArrowTo(target);
        return;
    }
    auto* viewport = indicatorViewport.Get();
    if (!viewport) return;
    const engine::Bounds box = RectTransformExtensions::GetScreenBounds(*viewport, onCanvas, true);
    glm::vec2 start(box.center);
    if (auto* origin = from.Get())
        start = glm::vec2(RectTransformExtensions::GetScreenBounds(*origin, onCanvas, true).center);
    // An overlay canvas's positions are used directly as screen points; other modes project
    // through the event camera when there is one.
    const auto* through = overlay ? nullptr : onCanvas.EventCamera();
    const glm::vec2 toward = through ? glm::vec2(through->WorldToScreenPoint(target)) : glm::vec2(target);
    glm::vec2 exit;
    if (!ExitPoint(start, toward, box, exit)) return;
    if (!through) {
        MoveArrowTo({exit, 0.0f});
        return;
    }
    // Back into the canvas's world at the arrow's own depth from the camera.
    const float depth = through->WorldToScreenPoint(indicator.Get()->GetTransform().Position()).z;
    MoveArrowTo(through->ScreenToWorldPoint({exit, depth}));
}

void TargetIndicator::TurnArrow(bool instant) {
    if (!pointTowardTarget) return;
    auto& arrow = indicator.Get()->GetTransform();
    const glm::vec3 origin = from.Get() ? from.Get()->GetTransform().Position() : arrow.Position();
    glm::vec3 along = TargetCanvasPosition() - origin;
    along.z = 0.0f;
    along = engine::SafeNormalize(along);
    // A usable direction has length 1 after normalising, so less than 0.5 means the target sits on
    // the origin; the rotation is then kept.
    if (glm::length(along) < 0.5f) return;
    // The arrow's zero rotation points up. A target to the right gives 90 degrees, applied about
    // negative z, which turns up into right.
    const float degrees = engine::SignedAngle(along, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    const glm::quat goal = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, -1));
    // At strength 5 and a 0.02 s frame a tenth of the remaining turn is made; the clamp stops long
    // frames from overshooting.
    arrow.SetRotation(
        instant ? goal
                : engine::Slerp(arrow.Rotation(), goal,
                                engine::Clamp01(rotationInterpolateStrength * engine::Time::DeltaTime())));
}

}  // namespace Zelk::General::TargetIndicator
