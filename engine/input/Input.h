#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Mouse buttons by number, as GetMouseButton takes them.
enum class MouseButton { Left = 0, Right = 1, Middle = 2, Back = 3, Forward = 4 };

// A gamepad's analogue axes. Sticks run from -1 to 1 with +x right and +y pushed away from the
// player (up); triggers run from 0 (released) to 1 (fully pulled).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// A gamepad's buttons by where they sit, whatever the pad prints on them: South is the lower face
// button (confirm), East the right one (back).
// clang-format off
enum class GamepadButton {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
// clang-format on

// "south", "east", "dpadUp", ...; "none" for values outside the enum.
std::string_view GamepadButtonName(GamepadButton button);
// The button a name from GamepadButtonName stands for; nothing for an unknown name.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

// What the game runs on, as far as input cares: a phone or tablet held in the hands (touch first,
// fingers for zoom), or a desktop with mouse and keyboard.
enum class DeviceType { Unknown, Handheld, Desktop };

// The input state of the current frame. The platform backend (or a test) feeds events through
// InputFeed; InputFeed::NextFrame at the start of each frame applies them, so "down" and "up" hold
// for exactly the frame after the event, whatever backend delivered it.
class Input {
public:
    static constexpr int MouseButtonCount = 5;

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // came up this frame
    static bool AnyKey();
    static bool AnyKeyDown();
    // Text typed this frame, UTF-8.
    static const std::string& InputString();
    // Text entry, asked for by whatever edits text (an input field): while it is on, a window
    // backend lets the system's text input through (and a phone shows its keyboard); the area, in
    // screen pixels, tells an input method where the text is so its window keeps clear of it.
    static void BeginTextInput(const Rect& area);
    static void EndTextInput();
    static bool TextInputRequested();
    static Rect TextInputArea();

    static bool MousePresent();
    static glm::vec2 MousePosition();     // pixels, origin bottom-left
    static glm::vec2 MouseDelta();        // pixels moved since the previous frame
    static glm::vec2 MouseScrollDelta();  // wheel steps this frame; +y is away from the user
    // Buttons 0..4 (MouseButton); other numbers read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(MouseButton button) { return GetMouseButton(static_cast<int>(button)); }
    static bool GetMouseButtonDown(MouseButton button) {
        return GetMouseButtonDown(static_cast<int>(button));
    }
    static bool GetMouseButtonUp(MouseButton button) { return GetMouseButtonUp(static_cast<int>(button)); }

    static bool TouchSupported();
    static int TouchCount();
    // In the order the fingers went down; an out-of-range index gives a default touch and an error.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static PointerState PrimaryPointer();

    // Gamepads come and go while the game runs; ids are the backend's and are not reused while the
    // pad stays connected. In the order they were connected.
    static std::vector<int> ConnectedGamepads();
    static bool IsGamepadConnected(int gamepadId);
    // One pad's axis; 0 for a pad that is not connected.
    static float GetGamepadAxis(int gamepadId, GamepadAxis axis);
    // The left stick of the connected pad pushed furthest, so whichever pad the player picks up
    // works; (0, 0) with no pad.
    static glm::vec2 GamepadLeftStick();
    // One pad's button; false for a pad that is not connected.
    static bool GetGamepadButton(int gamepadId, GamepadButton button);
    static bool GetGamepadButtonDown(int gamepadId, GamepadButton button);
    static bool GetGamepadButtonUp(int gamepadId, GamepadButton button);
    // The same on any connected pad, so whichever pad the player picks up works.
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // What the backend reported; until it says, the engine's platform decides (phones and tablets
    // are handheld, the rest desktop).
    static DeviceType GetDeviceType();
    static bool IsHandheld() { return GetDeviceType() == DeviceType::Handheld; }
    // Whether the game runs inside the authoring tool. The shipped game never does, so this is
    // false unless a test sets it through InputFeed.
    static bool IsEditor();
};

}  // namespace engine
