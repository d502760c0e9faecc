#include "engine/ui/Joystick.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::vector<Joystick*>& Live() {
    return Engine::Current().Ui().Joysticks();
}

// Shorter vectors pass unchanged, so a half tilt stays a half tilt; (1, 1) becomes about (0.71,
// 0.71).
glm::vec2 ClampLength(const glm::vec2& value) {
    float length = glm::length(value);
    return length > 1.0f ? value / length : value;
}

bool Held(KeyCode first, KeyCode second) {
    return Input::GetKey(first) || Input::GetKey(second);
}
}  // namespace

Joystick* Joystick::Current() {
    if (!Engine::TryCurrent()) return nullptr;
    for (Joystick* joystick : Live())
        if (joystick->IsActiveAndEnabled()) return joystick;
    return nullptr;
}

void Joystick::OnCreate() {
    RectTransform::Of(GetGameObject());
}

void Joystick::OnEnable() {
    auto& live = Live();
    // The search prevents a double entry, and appending keeps the order of enabling that Current
    // relies on.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Joystick::OnDisable() {
    pointerId.reset();
    std::erase(Live(), this);
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(glm::vec2(0.0f));
}

RectTransform& Joystick::Base() const {
    if (RectTransform* base = background.Get()) return *base;
    return RectTransform::Of(GetGameObject());
}

void Joystick::Hold(const glm::vec2& direction) {
    held = ClampLength(direction);
}

void Joystick::ReleaseHold() {
    held.reset();
}

void Joystick::OnPointerDown(PointerEventData& data) {
    // A second finger on the area leaves the first one in charge.
    if (pointerId) return;
    pointerId = data.pointerId;
    lastPointer = data.position;
}

void Joystick::OnPointerUp(PointerEventData& data) {
    // An empty pointerId equals no id, so a release while nothing is held also returns here.
    if (pointerId != data.pointerId) return;
    pointerId.reset();
}

// Taking the drag keeps it from a panel or scroller behind the stick.
void Joystick::OnBeginDrag(PointerEventData& data) {
    if (pointerId == data.pointerId) lastPointer = data.position;
}

void Joystick::OnDrag(PointerEventData& data) {
    if (pointerId == data.pointerId) lastPointer = data.position;
}

// Needs pointerId to be set, which RawInput checks before calling.
glm::vec2 Joystick::PointerInput() const {
    // The pointer as this frame's input has it, so the stick follows from the first pixel, before
    // the event system's drag threshold is passed.
    glm::vec2 screen = lastPointer;
    if (*pointerId == PointerEventData::MousePointerId) {
        if (Input::MousePresent()) screen = Input::MousePosition();
    } else {
        for (const Touch& touch : Input::Touches())
            if (touch.fingerId == *pointerId) screen = touch.position;
    }
    RectTransform& base = Base();
    glm::vec2 local(0.0f);
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(base, screen, local))
        return glm::vec2(0.0f);
    Rect area = base.Rect();
    glm::vec2 radius(area.width * 0.5f, area.height * 0.5f);
    if (radius.x <= 0.0f || radius.y <= 0.0f) return glm::vec2(0.0f);
    // Measured from the centre, so the base's pivot does not matter: 50 right of centre on a base
    // 200 wide gives 0.5. Beyond the edge it passes 1, and Direction shortens it.
    return (local - area.Center()) / radius;
}

glm::vec2 Joystick::KeyInput() const {
    glm::vec2 keys(0.0f);
    if (Held(KeyCode::D, KeyCode::RightArrow)) keys.x += 1.0f;
    if (Held(KeyCode::A, KeyCode::LeftArrow)) keys.x -= 1.0f;
    if (Held(KeyCode::W, KeyCode::UpArrow)) keys.y += 1.0f;
    if (Held(KeyCode::S, KeyCode::DownArrow)) keys.y -= 1.0f;
    return keys;
}

glm::vec2 Joystick::GamepadInput() const {
    glm::vec2 stick = Input::GamepadLeftStick();
    float length = glm::length(stick);
    float rest = std::clamp(gamepadDeadZone, 0.0f, 0.99f);
    if (length <= rest) return glm::vec2(0.0f);
    // With a dead zone of 0.15, a length of 0.575 gives 0.425 / 0.85 = 0.5. The clamp to 0.99
    // keeps the divisor above zero, and a centred stick has already returned.
    return stick / length * std::min(1.0f, (length - rest) / (1.0f - rest));
}

glm::vec2 Joystick::RawInput() const {
    if (held) return *held;
    if (pointerId) return PointerInput();
    glm::vec2 sum(0.0f);
    // Letters typed into a text field are not steps.
    if (keyboardInput && !InputField::Focused()) sum += KeyInput();
    if (gamepadInput) sum += GamepadInput();
    return sum;
}

glm::vec2 Joystick::Direction() const {
    // Nothing behind a dialog that waits for an answer may walk, whoever steers.
    if (!IsActiveAndEnabled() || UiPanel::ModalOpen()) return glm::vec2(0.0f);
    glm::vec2 input = RawInput();
    if (axisOptions == JoystickAxes::Horizontal) input.y = 0.0f;
    if (axisOptions == JoystickAxes::Vertical) input.x = 0.0f;
    if (glm::length(input) <= deadZone) return glm::vec2(0.0f);
    return ClampLength(input);
}

void Joystick::PlaceKnob() {
    RectTransform* knob = handle.Get();
    if (!knob) return;
    Rect area = Base().Rect();
    glm::vec2 radius(area.width * 0.5f, area.height * 0.5f);
    knob->SetAnchoredPosition(Direction() * radius * handleRange);
}

void Joystick::OnLateUpdate() {
    // A finger that vanished without a release (its touch was taken away) lets go of the knob.
    // So does a mouse whose button came up with no event system to say so.
    if (pointerId) {
        bool present = false;
        if (*pointerId == PointerEventData::MousePointerId)
            present = Input::GetMouseButton(MouseButton::Left);
        else
            for (const Touch& touch : Input::Touches()) present |= touch.fingerId == *pointerId;
        if (!present) pointerId.reset();
    }
    // Runs after the release check, so a dropped pointer no longer steers the knob this frame.
    PlaceKnob();
}

}  // namespace engine
