#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

// Which parts of the direction a joystick reports; the other part reads 0.
enum class JoystickAxes { Both, Horizontal, Vertical };

// An on-screen stick fixed in place: a base and a knob. A finger or the mouse pressed anywhere in
// this element's area holds the knob and drags it; the direction is where the pointer is from the
// base's centre, in base radii, at most 1 long. A desktop player need not use the mouse: the W, A,
// S and D keys, the arrow keys and the left stick of any connected gamepad feed the same direction
// while no pointer holds the knob (and no text field is being typed into). Code can hold the stick too
// (Hold), which wins over both.
//
// Put it on an element with a raycast-target graphic (the area); the base defaults to that element
// and the knob is an element anchored at the base's centre.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler {
public:
    Ref<RectTransform> background;  // the base; null: this element
    Ref<RectTransform> handle;      // the knob; null: nothing moves on screen
    // How far the knob travels from the centre, in base radii; the direction does not depend on it.
    float handleRange = 1.0f;
    // A direction this long or shorter reads as (0, 0); 0.1 to 0.2 keeps a resting thumb still.
    float deadZone = 0.0f;
    JoystickAxes axisOptions = JoystickAxes::Both;
    bool keyboardInput = true;  // W, A, S, D and the arrow keys
    bool gamepadInput = true;   // the left stick of a connected gamepad
    // Stick length a pad at rest may drift to (0.15 covers most); beyond it the stick is rescaled so
    // that it still reaches 1.
    float gamepadDeadZone = 0.15f;

    // The first enabled joystick on an active object, in the order they were enabled; null when
    // there is none.
    static Joystick* Current();

    // Each part from -1 to 1, +x right and +y up; (0, 0) inside the dead zone, while the joystick
    // is disabled or on an inactive object, and while a modal panel is open (UiPanel).
    glm::vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    float DeadZone() const { return deadZone; }

    // Holds the stick in a direction (clamped to length 1) until ReleaseHold, whatever the pointer,
    // keys and gamepads do: for scripted walks and for code that steers the player.
    void Hold(const glm::vec2& direction);
    void ReleaseHold();
    bool IsHeldByCode() const { return held.has_value(); }
    // A finger or the mouse holds the knob.
    bool IsPointerHeld() const { return pointerId.has_value(); }

    RectTransform& Base() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // Before axis options, dead zone and clamping.
    glm::vec2 RawInput() const;
    glm::vec2 PointerInput() const;
    glm::vec2 KeyInput() const;
    glm::vec2 GamepadInput() const;
    void PlaceKnob();

    std::optional<int> pointerId;  // the finger id, or the mouse's pointer id
    glm::vec2 lastPointer{0.0f};   // screen pixels, where the holding pointer was last seen
    std::optional<glm::vec2> held;
};

}  // namespace engine
