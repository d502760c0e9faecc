#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class GameObject;

// What the pointer system found under a pointer: the object hit (a UI element or a collider's
// object), the camera that saw it (null for a screen overlay) and the world point of the hit.
struct PointerHit {
    Ref<GameObject> gameObject;
    Ref<Camera> camera;
    glm::vec3 worldPosition{0.0f};
    float distance = 0.0f;  // world units from the camera; 0 for UI
    bool isUi = false;

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

// One pointer (a finger or the mouse) as the pointer system follows it from press to release.
// Positions are screen pixels with the origin bottom-left.
struct PointerEventData {
    static constexpr int MousePointerId = -1;

    int pointerId = MousePointerId;  // the finger id, or MousePointerId
    bool isTouch = false;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // pixels moved since the previous frame
    glm::vec2 pressPosition{0.0f};

    PointerHit currentHit;  // under the pointer this frame
    PointerHit pressHit;    // under the pointer when it went down

    Ref<GameObject> pointerEnter;     // the object last hit while hovering
    Ref<GameObject> pointerPress;     // the receiver of the press (down, else click)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, receiver or not
    Ref<GameObject> pointerDrag;      // the receiver of the drag that the press may start

    bool pressed = false;
    bool dragging = false;
    // Cleared once the pointer moves past the drag threshold: a drag is never also a click.
    bool eligibleForClick = false;

    Camera* PressEventCamera() const { return pressHit.camera.Get(); }
    Camera* EnterEventCamera() const { return currentHit.camera.Get(); }
};

}  // namespace engine
