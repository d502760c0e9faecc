/*
 * Answers input queries from one InputState shared by the whole process. Apart from BeginTextInput
 * and EndTextInput, which record a request for text input, the functions of Input here only read
 * that state. Key and button queries check their range first, so an unknown value reads as not
 * pressed. PrimaryPointer merges touch and mouse into one pointer, while gamepad queries either
 * look up a pad by id or go over all connected pads.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace detail {
// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
InputState& Inputs() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {
using detail::Inputs;

// bitset::test throws on an index out of range, hence the check before it. A negative key value
// would turn into a huge index and be refused as well.
bool KeyBit(const std::bitset<detail::InputState::KeyCount>& bits, KeyCode key) {
    auto index = static_cast<std::size_t>(key);
    return index < bits.size() && bits.test(index);
}

// The mouse button queries call this ahead of their lookup, and && stops there on false, so a bad
// number never becomes an index.
bool ValidButton(int button) {
    return button >= 0 && button < Input::MouseButtonCount;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return KeyBit(Inputs().keysHeld, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyBit(Inputs().keysDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyBit(Inputs().keysUp, key);
}
bool Input::AnyKey() {
    return Inputs().keysHeld.any();
}
bool Input::AnyKeyDown() {
    return Inputs().keysDown.any();
}
// The reference points into the shared state, so copy the text to keep it beyond the next change.
const std::string& Input::InputString() {
    return Inputs().typed;
}

void Input::BeginTextInput(const Rect& area) {
    Inputs().textInput = true;
    Inputs().textInputArea = area;
}
// Drops the request but leaves the area as last set, so TextInputArea means something only while
// TextInputRequested is true.
void Input::EndTextInput() {
    Inputs().textInput = false;
}
bool Input::TextInputRequested() {
    return Inputs().textInput;
}
Rect Input::TextInputArea() {
    return Inputs().textInputArea;
}

bool Input::MousePresent() {
    return Inputs().mousePresent;
}
glm::vec2 Input::MousePosition() {
    return Inputs().mousePosition;
}
// Movement since the stored start position: from (100, 50) to (112, 47) gives (12, -3).
glm::vec2 Input::MouseDelta() {
    return Inputs().mousePosition - Inputs().mouseFrameStart;
}
glm::vec2 Input::MouseScrollDelta() {
    return Inputs().scroll;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && Inputs().buttonsHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && Inputs().buttonsDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && Inputs().buttonsUp[button];
}

bool Input::TouchSupported() {
    return Inputs().touchSupported;
}
int Input::TouchCount() {
    return static_cast<int>(Inputs().touches.size());
}
const std::vector<Touch>& Input::Touches() {
    return Inputs().touches;
}

// Valid indices run from 0 to TouchCount() - 1. Any other logs an error and returns a default
// Touch, so loop up to the count rather than probing for the end.
Touch Input::GetTouch(int index) {
    const auto& touches = Inputs().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch({}) is out of range: {} touches this frame", index, touches.size());
        return {};
    }
    return touches[index];
}

// The first touch takes precedence: while the list holds one, the mouse is not looked at, even if
// it is present and pressed.
PointerState Input::PrimaryPointer() {
    const auto& state = Inputs();
    PointerState pointer;
    if (!state.touches.empty()) {
        const Touch& touch = state.touches.front();
        pointer.present = true;
        pointer.isTouch = true;
        pointer.fingerId = touch.fingerId;
        pointer.position = touch.position;
        pointer.delta = touch.deltaPosition;
        // A touch that has ended or been canceled can still be in the list, so presence alone does
        // not mean pressed. A canceled one reports a release too, with canceled set so that
        // callers can tell it from a normal lift.
        bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        pointer.pressed = !lifted;
        pointer.pressedThisFrame = touch.phase == TouchPhase::Began;
        pointer.releasedThisFrame = lifted;
        pointer.canceled = touch.phase == TouchPhase::Canceled;
        return pointer;
    }
    // With no touches, mouse button 0 plays the finger's part; isTouch, fingerId and canceled keep
    // their defaults.
    pointer.present = state.mousePresent;
    pointer.position = state.mousePosition;
    pointer.delta = state.mousePosition - state.mouseFrameStart;
    pointer.pressed = state.buttonsHeld[0];
    pointer.pressedThisFrame = state.buttonsDown[0];
    pointer.releasedThisFrame = state.buttonsUp[0];
    return pointer;
}

std::vector<int> Input::ConnectedGamepads() {
    std::vector<int> ids;
    for (const auto& pad : Inputs().gamepads) ids.push_back(pad.id);
    return ids;
}

bool Input::IsGamepadConnected(int gamepadId) {
    for (const auto& pad : Inputs().gamepads)
        if (pad.id == gamepadId) return true;
    return false;
}

// An unknown pad or axis reads 0, the same as a centred stick; IsGamepadConnected tells a missing
// pad apart.
float Input::GetGamepadAxis(int gamepadId, GamepadAxis axis) {
    auto index = static_cast<std::size_t>(axis);
    if (index >= static_cast<std::size_t>(GamepadAxis::Count)) return 0.0f;
    for (const auto& pad : Inputs().gamepads)
        if (pad.id == gamepadId) return pad.axes[index];
    return 0.0f;
}

glm::vec2 Input::GamepadLeftStick() {
    glm::vec2 best(0.0f);
    for (const auto& pad : Inputs().gamepads) {
        glm::vec2 stick(pad.axes[static_cast<std::size_t>(GamepadAxis::LeftX)],
                        pad.axes[static_cast<std::size_t>(GamepadAxis::LeftY)]);
        // Squared lengths are enough to find the stick pushed furthest: (0.6, 0.6) gives 0.72 and
        // beats (0.8, 0) with 0.64. On a tie the earlier pad stays, and with no pads the result is
        // zero.
        if (glm::dot(stick, stick) > glm::dot(best, best)) best = stick;
    }
    return best;
}

namespace {
using PadBits = std::bitset<detail::InputState::Gamepad::ButtonCount>;
using PadBitsOf = const PadBits& (*)(const detail::InputState::Gamepad&);

// One search serves all three button states: bits is Held, Down or Up below and picks the set to
// test. The button is checked first because test throws when out of range.
bool PadBit(int gamepadId, GamepadButton button, PadBitsOf bits) {
    auto index = static_cast<std::size_t>(button);
    if (index >= detail::InputState::Gamepad::ButtonCount) return false;
    for (const auto& pad : Inputs().gamepads)
        if (pad.id == gamepadId) return bits(pad).test(index);
    return false;
}

bool AnyPadBit(GamepadButton button, PadBitsOf bits) {
    for (const auto& pad : Inputs().gamepads)
        if (PadBit(pad.id, button, bits)) return true;
    return false;
}

const PadBits& Held(const detail::InputState::Gamepad& pad) {
    return pad.buttonsHeld;
}
const PadBits& Down(const detail::InputState::Gamepad& pad) {
    return pad.buttonsDown;
}
const PadBits& Up(const detail::InputState::Gamepad& pad) {
    return pad.buttonsUp;
}

// Names are found by index, so their order has to follow the values of GamepadButton. Too many
// names would not compile, but one too few would quietly leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadButtonNames = {
    "south",      "east",         "west",          "north",  "back",     "guide",    "start",    "leftStick",
    "rightStick", "leftShoulder", "rightShoulder", "dpadUp", "dpadDown", "dpadLeft", "dpadRight"};
}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    auto index = static_cast<std::size_t>(button);
    return index < kPadButtonNames.size() ? kPadButtonNames[index] : "none";
}

// The match is exact, including case. The "none" that GamepadButtonName gives for an unknown
// button is not in the table, so it yields nullopt here.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPadButtonNames.size(); ++i)
        if (kPadButtonNames[i] == name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

bool Input::GetGamepadButton(int gamepadId, GamepadButton button) {
    return PadBit(gamepadId, button, Held);
}
bool Input::GetGamepadButtonDown(int gamepadId, GamepadButton button) {
    return PadBit(gamepadId, button, Down);
}
bool Input::GetGamepadButtonUp(int gamepadId, GamepadButton button) {
    return PadBit(gamepadId, button, Up);
}
// The overloads without an id are true as soon as one connected pad matches.
bool Input::GetGamepadButton(GamepadButton button) {
    return AnyPadBit(button, Held);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return AnyPadBit(button, Down);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return AnyPadBit(button, Up);
}

// A device type set in the input state overrides the platform. With neither that nor a current
// engine the answer is Desktop, so this can be called before an engine exists.
DeviceType Input::GetDeviceType() {
    if (Inputs().deviceType) return *Inputs().deviceType;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return DeviceType::Desktop;
    PlatformKind platform = engine->Settings().platform;
    return platform == PlatformKind::Android || platform == PlatformKind::IPhone ? DeviceType::Handheld
                                                                                 : DeviceType::Desktop;
}

bool Input::IsEditor() {
    return Inputs().editor;
}

}  // namespace engine
