#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <span>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {

namespace detail {
struct InputEvent;
}

// Where input events enter: the window backend translates device events into these calls, and
// headless runs and tests make the same calls from code. Events queue up until NextFrame, which
// starts a frame and applies them in order.
class InputFeed {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TypeText(std::string_view utf8);

    // Setting the position also marks the mouse as present.
    static void SetMouse(const glm::vec2& position);
    static void SetMousePresent(bool present);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void Scroll(const glm::vec2& steps);

    static void SetTouchSupported(bool supported);
    // Finger ids are the caller's; a finger id that is already down is refused with a warning.
    static void BeginTouch(int fingerId, const glm::vec2& position);
    static void MoveTouch(int fingerId, const glm::vec2& position);
    static void EndTouch(int fingerId);
    static void EndTouch(int fingerId, const glm::vec2& position);
    static void CancelTouch(int fingerId);
    // A pad connecting twice, or an unknown pad disconnecting, is ignored. Disconnecting drops its
    // axes at once.
    static void ConnectGamepad(int gamepadId);
    static void DisconnectGamepad(int gamepadId);
    // Sticks are clamped to -1..1 and triggers to 0..1; an axis of a pad that is not connected is
    // ignored.
    static void SetGamepadAxis(int gamepadId, GamepadAxis axis, float value);

    // Applied at once, not at the next frame: these are facts about the device, not events.
    static void SetDeviceType(DeviceType type);
    static void SetEditor(bool insideEditor);

    // Lets go of every key and button and cancels every touch (the window lost focus, so their
    // releases will never arrive).
    static void ReleaseAll();

    // Starts a new frame: last frame's transitions clear, then the queued events apply.
    static void NextFrame();

    // Forgets every device, key, pointer and queued event, as a program that has had no input yet
    // (the static resets).
    static void Reset();

    // Sees, at each NextFrame, the events queued since the last one, in order, before they apply:
    // whatever kind they are, so a recorder keeps every input the game received. Empty stops it;
    // Reset leaves it in place.
    using FrameObserver = std::function<void(std::span<const detail::InputEvent> events)>;
    static void SetFrameObserver(FrameObserver observer);
    // Queues an event as a recorder saw it, for a replay.
    static void QueueEvent(const detail::InputEvent& event);
};

}  // namespace engine
