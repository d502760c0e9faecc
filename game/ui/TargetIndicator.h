#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Zelk::General::TargetIndicator {

struct TargetIndicatorEvents {
    engine::Hook<> targetEnterViewportEvent;
    engine::Hook<> targetLeaveViewportEvent;
    engine::Hook<> displayEvent;
    engine::Hook<> hideEvent;
};

// An arrow toward a world object: over the object while it shows inside a viewport rectangle, and
// at that rectangle's edge, pointing toward it, while it is outside.
class TargetIndicator : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> indicatorViewport;
    engine::Ref<engine::RectTransform> indicator;
    engine::Ref<engine::GameObject> worldTargetTransform;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::RectTransform> from;
    bool pointTowardTarget = true;
    float rotationInterpolateStrength = 5.0f;  // fraction of the remaining turn per second
    TargetIndicatorEvents events;

    bool IsDisplaying() const { return isDisplaying; }
    bool TargetIsOnScreen() const { return targetIsOnScreen; }
    engine::GameObject* Target() const { return worldTargetTransform.Get(); }

    // Also tells the enter or leave hook for where the target is now, changed or not.
    void SetTarget(engine::GameObject* target);
    void SetWorldCamera(engine::Camera* camera);
    void Display();
    void Hide();
    void OnTargetEnterScreen();
    void OnTargetExitScreen();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    bool Ready() const;
    glm::vec3 TargetCanvasPosition() const;
    bool TargetOnScreen() const;
    void PlaceArrow();
    void TurnArrow(bool instant);
    void TellScreenState();
    // Moves the arrow's pivot to a point of the canvas's world space through its anchored position,
    // so the layout pass keeps it there.
    void MoveArrowTo(const glm::vec3& world);

    bool isDisplaying = false;
    bool targetIsOnScreen = false;
};

}  // namespace Zelk::General::TargetIndicator
