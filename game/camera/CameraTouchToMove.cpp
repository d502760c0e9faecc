/*
 * Moves and zooms a camera by easing it toward two stored targets, targetCameraPosition and
 * targetZoomLevel. OnUpdate first turns a new press into a pan gesture, then runs ZoomStep,
 * PanStep and KeepWithinBounds in that order, so the bounds correct the position the pan has just
 * set. The steps and the public setters share those targets: a call that changes only the camera
 * is undone by the next frames' easing, which is why SetPosition writes both.
 */
#include "game/camera/CameraTouchToMove.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/ui/EventSystem.h"
#include "game/merge/ScreenHelper.h"

namespace Zelk::General {

namespace {

// Below this size (world units) an axis of a bounds box counts as flat and is given one unit.
constexpr float FlatAxis = 0.0001f;

// Zero stands for no pinch, which is also the answer for one finger or for three; ZoomStep relies
// on that to end the gesture.
float TwoFingerDistanceInInches() {
    if (engine::Input::TouchCount() != 2) return 0.0f;
    const glm::vec2 between = engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position;
    return ScreenHelper::ConvertPixelsToInches(glm::length(between));
}

}  // namespace

glm::vec3 CameraTouchToMove::CurrentPosition() const {
    const auto* camera = cam.Get();
    return camera ? camera->GetTransform().Position() : glm::vec3(0.0f);
}

float CameraTouchToMove::CurrentZoomLevel() const {
    const auto* camera = cam.Get();
    if (!camera) return 0.0f;
    return camera->orthographic ? camera->orthographicSize : camera->fieldOfView;
}

// The plane and the start values are captured once, so later changes to castPlaneNormal or
// castPlaneCenter have no effect on the pan. Whatever startZoom held before is overwritten with
// the camera's own level.
void CameraTouchToMove::OnCreate() {
    castPlane = engine::Plane(castPlaneNormal, castPlaneCenter);
    startCamPos = targetCameraPosition = CurrentPosition();
    startZoom = targetZoomLevel = CurrentZoomLevel();
    DropRepeatedRenderers();
}

void CameraTouchToMove::ResetCamera() {
    SetZoomValue(startZoom);
    // Set along with the camera's level, or the next ZoomStep would ease back to the old target.
    targetZoomLevel = startZoom;
    SetPosition(startCamPos);
    isPerformingMoveGesture = false;
    isPerformingZoomGesture = false;
}

void CameraTouchToMove::Enable() {
    SetEnabled(true);
}

void CameraTouchToMove::Disable() {
    SetEnabled(false);
    targetZoomLevel = CurrentZoomLevel();
    targetCameraPosition = CurrentPosition();
}

// Both gestures are dropped whichever value is passed, so a finger already down needs a new press
// before it pans again.
void CameraTouchToMove::EnableTouchInput(bool enabled) {
    touchInputEnabled = enabled;
    isPerformingMoveGesture = false;
    isPerformingZoomGesture = false;
}

void CameraTouchToMove::SetZoomFractionLevel(float fraction, bool instant) {
    // The range is taken from y to x because fraction 0 is the widest level. With the range 30 to
    // 90, a fraction of 0.25 gives 75. Without instant, ZoomStep eases there over the next frames.
    targetZoomLevel = engine::Lerp(zoomRange.y, zoomRange.x, engine::Clamp01(fraction));
    if (instant) SetZoomValue(targetZoomLevel);
}

void CameraTouchToMove::SetPosition(const glm::vec3& position) {
    if (auto* camera = cam.Get()) camera->GetTransform().SetPosition(position);
    targetCameraPosition = position;
}

void CameraTouchToMove::AddBoundsRenderer(engine::Drawable* renderer) {
    boundsRenderers.emplace_back(renderer);
    DropRepeatedRenderers();
}

void CameraTouchToMove::RemoveBoundsRenderer(engine::Drawable* renderer) {
    auto found = std::find_if(boundsRenderers.begin(), boundsRenderers.end(),
                              [&](const auto& ref) { return ref.Get() == renderer; });
    if (found != boundsRenderers.end()) boundsRenderers.erase(found);
}

// Keeps the first of equal entries and the order of the rest; entries that resolve to null count
// as equal to each other, so at most one stays.
void CameraTouchToMove::DropRepeatedRenderers() {
    std::vector<engine::Ref<engine::Drawable>> kept;
    for (const auto& ref : boundsRenderers)
        if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.Get() == ref.Get(); }))
            kept.push_back(ref);
    boundsRenderers = std::move(kept);
}

glm::vec3 CameraTouchToMove::FloorPoint(const glm::vec2& screen, const glm::vec3& viewpoint) {
    const auto* camera = cam.Get();
    if (!camera) return glm::vec3(0.0f);
    // A camera moved without turning casts the same rays shifted by the move, so the ray from the
    // viewpoint is the present ray carried over rather than the camera moved there and back.
    const engine::Ray present = camera->ScreenPointToRay(screen);
    ray =
        engine::Ray(present.Origin() + (viewpoint - camera->GetTransform().Position()), present.Direction());
    float enter = 0.0f;
    castPlane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

void CameraTouchToMove::OnUpdate() {
    auto* camera = cam.Get();
    if (!camera) return;
    const engine::PointerState pointer = engine::Input::PrimaryPointer();
    if (pointer.pressedThisFrame && touchInputEnabled) {
        if (!ignorePressesOverUi || !engine::EventSystem::RaycastUi(pointer.position).IsValid()) {
            // The floor point is measured from the fixed start position, here and in PanStep.
            // Measured from the moving camera, it would shift with every pan step even under a
            // still pointer, and the drag would feed on itself.
            touchDownWorldPosition = FloorPoint(pointer.position, startCamPos);
            touchDownCameraWorldPosition = CurrentPosition();
            isPerformingMoveGesture = true;
        }
    }
    ZoomStep();
    PanStep();
    KeepWithinBounds();
}

// Needs a live cam, which OnUpdate checks before calling. During a gesture with two fingers on a
// handheld neither branch moves the camera, so a pinch does not pan.
void CameraTouchToMove::PanStep() {
    auto& transform = cam.Get()->GetTransform();
    const engine::PointerState pointer = engine::Input::PrimaryPointer();
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 at = transform.Position();
    if (!isPerformingMoveGesture) {
        transform.SetPosition(engine::Vec3Lerp(at, targetCameraPosition, idleCameraLerpStrength * dt));
    } else if ((engine::Input::TouchCount() == 1 || !engine::Input::IsHandheld()) && touchInputEnabled &&
               pointer.pressed) {
        const glm::vec3 under = FloorPoint(pointer.position, startCamPos);
        // The camera goes against the pointer so the grabbed floor point stays under it: if the
        // point moves from x 2 to x 5, the target lies 3 below the camera's x at the press.
        targetCameraPosition = touchDownCameraWorldPosition - (under - touchDownWorldPosition);
        transform.SetPosition(engine::Vec3Lerp(at, targetCameraPosition, dt * touchCameraLerpStrengh));
    }
    if (pointer.releasedThisFrame && touchInputEnabled) {
        // Aimed shorter by the ratio of the strengths, so the glide keeps the speed the drag had when
        // the idle strength takes over.
        const glm::vec3 now = transform.Position();
        // With strengths 3 and 5 and 10 units left, the new target is 6 away, and 5 times 6
        // matches the drag's 3 times 10.
        targetCameraPosition =
            now + (targetCameraPosition - now) * (touchCameraLerpStrengh / idleCameraLerpStrength);
        isPerformingMoveGesture = false;
        isPerformingZoomGesture = false;
    }
}

void CameraTouchToMove::ZoomStep() {
    const bool wasZooming = isPerformingZoomGesture;
    const bool handheld = engine::Input::IsHandheld();
    const float wheel = engine::Input::MouseScrollDelta().y;
    const float a = handheld ? TwoFingerDistanceInInches() : wheel;
    isPerformingZoomGesture = !engine::Approximately(a, 0.0f);
    if (isPerformingZoomGesture && !wasZooming) {
        startZoomTouchDistance = a;
        zoomLevelOnStartZoom = CurrentZoomLevel();
    }
    if (isPerformingZoomGesture) {
        if (handheld) {
            const float spread = TwoFingerDistanceInInches() - startZoomTouchDistance;
            // Spreading the fingers by 1.25 inches, half of 2.5, over a range of 60 lowers the
            // level by 30, so 80 becomes 50.
            targetZoomLevel = zoomLevelOnStartZoom -
                              spread / touchScreenFullZoomInInches * std::abs(zoomRange.x - zoomRange.y);
        } else if (engine::Input::IsEditor()) {
            targetZoomLevel -= engine::Sign(a) * mouseZoomSpeed * engine::Time::DeltaTime();
        } else {
            // A step a notch from where the target stands: measuring the wheel as a finger distance
            // from the gesture's start would jump by the whole range at the first notch.
            targetZoomLevel -= wheel * mouseWheelZoomStep;
        }
    }
    // Taking the smaller and larger end lets zoomRange be given in either order, and clamping each
    // frame stops the target from running on past the limits.
    targetZoomLevel = engine::Clamp(targetZoomLevel, std::min(zoomRange.x, zoomRange.y),
                                    std::max(zoomRange.x, zoomRange.y));
    SetZoomValue(
        engine::Lerp(CurrentZoomLevel(), targetZoomLevel, zoomLerpStrength * engine::Time::DeltaTime()));
}

void CameraTouchToMove::SetZoomValue(float value) {
    auto* camera = cam.Get();
    // An unchanged level returns here, so listeners are not called on frames where the zoom rests.
    if (!camera || engine::Approximately(value, CurrentZoomLevel())) return;
    if (camera->orthographic)
        camera->orthographicSize = value;
    else
        camera->fieldOfView = value;
    if (!zoomFractionUpdatedAction.Empty())
        zoomFractionUpdatedAction.Invoke(engine::InverseLerp(zoomRange.y, zoomRange.x, value));
}

void CameraTouchToMove::KeepWithinBounds() {
    auto* camera = cam.Get();
    if (!camera) return;
    const glm::vec3 position = camera->GetTransform().Position();
    const glm::vec3 centre = FloorPoint(camera->TargetSize() * 0.5f, position);
    glm::vec3 nearest(0.0f);
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : boundsRenderers) {
        const auto* renderer = ref.Get();
        if (!renderer) continue;
        engine::Bounds box = renderer->WorldBounds();
        glm::vec3 size = box.Size();
        // A floor without thickness would hardly ever contain the computed centre because of
        // rounding, so a flat axis is widened.
        for (int axis = 0; axis < 3; ++axis)
            if (size[axis] < FlatAxis) size[axis] += 1.0f;
        box.SetSize(size);
        // Being inside one box is enough, since the boxes together form the allowed area.
        if (box.Contains(centre)) return;
        const glm::vec3 closest = box.ClosestPoint(centre);
        const float distance = glm::length(closest - centre);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = closest;
        }
    }
    // Shifts the camera by the same amount as the view centre: a centre at x 12 with the nearest
    // point at x 10 moves the camera by -2 in x.
    camera->GetTransform().SetPosition(nearest + (position - centre));
}

}  // namespace Zelk::General
