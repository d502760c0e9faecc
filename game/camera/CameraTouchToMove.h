#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Drawable;
}  // namespace engine

namespace Zelk::General {

// Pans a camera by dragging the floor under the pointer, lets it glide on after the release, zooms
// it by pinching (in inches, so every screen feels alike) or by the mouse wheel, and keeps the centre
// of the view over the union of some renderers' boxes. The zoom level is the orthographic size of an
// orthographic camera and the vertical field of view (degrees) of a perspective one.
class CameraTouchToMove : public engine::Behaviour {
public:
    // Told the zoom fraction whenever the zoom level changes: 0 at the widest level, 1 at the closest.
    engine::CallbackList<float> zoomFractionUpdatedAction;
    bool touchInputEnabled = true;
    engine::Ref<engine::Camera> cam;
    std::vector<engine::Ref<engine::Drawable>> boundsRenderers;
    glm::vec3 castPlaneNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 castPlaneCenter{0.0f};
    float startZoom = 0.0f;
    float touchCameraLerpStrengh = 3.0f;       // fraction of the remaining way per second while dragging
    float idleCameraLerpStrength = 5.0f;       // the same while gliding
    glm::vec2 zoomRange{30.0f, 90.0f};         // x the closest zoom level, y the widest
    float mouseZoomSpeed = 250.0f;             // zoom levels per second, inside the authoring tool only
    float touchScreenFullZoomInInches = 2.5f;  // change of the two-finger distance that spans the range
    float zoomLerpStrength = 10.0f;            // fraction of the remaining zoom per second
    // Zoom levels one notch of a desktop mouse wheel moves the target, away from the user zooming in.
    float mouseWheelZoomStep = 5.0f;
    // A press that lands on a UI element (a HUD button, a joystick) starts no pan, so the element keeps
    // the pointer to itself.
    bool ignorePressesOverUi = false;

    const glm::vec3& StartCamPos() const { return startCamPos; }
    glm::vec3 CurrentPosition() const;
    float CurrentZoomLevel() const;
    float TargetZoomLevel() const { return targetZoomLevel; }
    const glm::vec3& TargetCameraPosition() const { return targetCameraPosition; }
    bool IsPerformingMoveGesture() const { return isPerformingMoveGesture; }
    bool IsPerformingZoomGesture() const { return isPerformingZoomGesture; }

    void ResetCamera();
    void Enable();
    // Stops the frame steps and lets the targets take the present state, so enabling again moves
    // nothing.
    void Disable();
    void EnableTouchInput(bool enabled);
    void SetZoomFractionLevel(float fraction, bool instant);
    void SetPosition(const glm::vec3& position);
    void AddBoundsRenderer(engine::Drawable* renderer);
    void RemoveBoundsRenderer(engine::Drawable* renderer);
    void KeepWithinBounds();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The floor point under a screen position (pixels) as a camera at viewpoint would see it.
    glm::vec3 FloorPoint(const glm::vec2& screen, const glm::vec3& viewpoint);
    void PanStep();
    void ZoomStep();
    void SetZoomValue(float value);
    void DropRepeatedRenderers();

    glm::vec3 startCamPos{0.0f};
    glm::vec3 touchDownWorldPosition{0.0f};
    glm::vec3 touchDownCameraWorldPosition{0.0f};
    glm::vec3 targetCameraPosition{0.0f};
    float zoomLevelOnStartZoom = 0.0f;
    float targetZoomLevel = 0.0f;
    float startZoomTouchDistance = 0.0f;  // inches
    engine::Ray ray;
    engine::Plane castPlane;
    bool isPerformingMoveGesture = false;
    bool isPerformingZoomGesture = false;
};

}  // namespace Zelk::General
