#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Holds its object in the world just in front of the camera, under a UI element, so things can fly in
// the world "into" that element (the board button) while the camera moves.
class ScreenAnchor : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> uiTarget;
    engine::Ref<engine::Camera> viewCamera;
    float distance = 4.0f;  // world units in front of the camera

    void Follow();

protected:
    void OnCreate() override { Follow(); }
    void OnLateUpdate() override { Follow(); }
};
