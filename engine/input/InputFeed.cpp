/*
 * Turns calls from a backend, a test or a replay into one consistent input state per frame. Calls
 * that report device events append to the queue in the shared InputState and change nothing else,
 * so readers see no difference until NextFrame. NextFrame clears the previous frame's transitions,
 * then sends touch events through ApplyTouch and the rest through Apply. ApplyTouch can refuse an
 * event that comes too early for its finger; such events wait in the carried list and go first in
 * the next frame. Device type and the editor flag skip the queue and are written directly.
 */
#include "engine/input/InputFeed.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
using detail::InputEvent;
using detail::Inputs;
using detail::InputState;

// Kept in its own static rather than in InputState, so the assignment in Reset cannot clear it.
InputFeed::FrameObserver& Observer() {
    static InputFeed::FrameObserver observer;
    return observer;
}

void Queue(InputEvent event) {
    Inputs().queue.push_back(std::move(event));
}

// The pointer leads into the touches vector, so it is good only until a touch is added or erased.
Touch* FindTouch(InputState& state, int fingerId) {
    auto it = std::find_if(state.touches.begin(), state.touches.end(),
                           [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    return it == state.touches.end() ? nullptr : &*it;
}

// A lifted touch stays in the list for the rest of its last frame, so being found by FindTouch
// does not mean the finger is still down.
bool Lifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// Records a transition only when the held state really changes, so a repeated press of a held key
// does not count as a new one. A press and a release applied in the same frame set both the down
// and the up bit and leave the key not held: a quick tap is still seen.
void SetKey(InputState& state, KeyCode key, bool press) {
    auto index = static_cast<std::size_t>(key);
    if (key == KeyCode::None || index >= InputState::KeyCount) return;
    if (press && !state.keysHeld.test(index)) {
        state.keysHeld.set(index);
        state.keysDown.set(index);
    } else if (!press && state.keysHeld.test(index)) {
        state.keysHeld.reset(index);
        state.keysUp.set(index);
    }
}

void SetButton(InputState& state, int button, bool press) {
    // Button numbers are queued unchecked, so this guard is what keeps them inside the arrays.
    if (button < 0 || button >= Input::MouseButtonCount) return;
    if (press && !state.buttonsHeld[button]) {
        state.buttonsHeld[button] = true;
        state.buttonsDown[button] = true;
    } else if (!press && state.buttonsHeld[button]) {
        state.buttonsHeld[button] = false;
        state.buttonsUp[button] = true;
    }
}

// Movement adds up over a frame: a resting finger at x 10 that moves to 12 and then 15 ends with a
// delta of 5 and the phase Moved. Moving back to the start in the same frame leaves a delta of 0
// but still Moved.
void MoveTo(Touch& touch, const glm::vec2& position) {
    if (position == touch.position) return;
    // The frame a finger lands reports where it landed, with no movement yet.
    if (touch.phase != TouchPhase::Began) {
        touch.deltaPosition += position - touch.position;
        touch.phase = TouchPhase::Moved;
    }
    touch.position = position;
}

// Applies one touch event; returns false when it has to wait for the next frame.
bool ApplyTouch(InputState& state, const InputEvent& event) {
    Touch* touch = FindTouch(state, event.index);
    switch (event.kind) {
        case InputEvent::TouchBegin:
            // The finger id was lifted this frame and is already in use again. The new touch waits
            // until NextFrame has erased the old one, so the Ended or Canceled frame is not
            // overwritten.
            if (touch && Lifted(*touch)) return false;
            if (touch) {
                Log::Warning("Touch {} began while already down; ignored", event.index);
                return true;
            }
            state.touches.push_back({event.index, event.vector, glm::vec2(0.0f), TouchPhase::Began});
            return true;
        case InputEvent::TouchMove:
            // An event for a finger that is not down counts as handled. Returning false would
            // carry it over again frame after frame.
            if (!touch) return true;
            if (Lifted(*touch)) return false;
            MoveTo(*touch, event.vector);
            return true;
        case InputEvent::TouchEnd:
        case InputEvent::TouchCancel:
            if (!touch) return true;
            // A touch that began this frame must show Began first. With begin and end queued
            // together, frame 1 shows Began and carries the end, frame 2 shows Ended, and frame 3
            // starts by erasing the touch.
            if (touch->phase == TouchPhase::Began || Lifted(*touch)) return false;
            // The flag is set only by the EndTouch that takes a position; without it the touch
            // ends where it last was. The move comes before the phase is set, because MoveTo would
            // turn Ended into Moved.
            if (event.flag) MoveTo(*touch, event.vector);
            touch->phase = event.kind == InputEvent::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

InputState::Gamepad* FindGamepad(InputState& state, int id) {
    auto it = std::find_if(state.gamepads.begin(), state.gamepads.end(),
                           [id](const InputState::Gamepad& pad) { return pad.id == id; });
    return it == state.gamepads.end() ? nullptr : &*it;
}

void Apply(InputState& state, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::GamepadConnect:
            if (!FindGamepad(state, event.index)) state.gamepads.push_back({event.index, {}});
            break;
        case InputEvent::GamepadDisconnect:
            std::erase_if(state.gamepads,
                          [&](const InputState::Gamepad& pad) { return pad.id == event.index; });
            break;
        case InputEvent::GamepadAxisMove:
            // The axis was range-checked in SetGamepadAxis before it was queued, and its value
            // travels in the vector's x. It stays in force until the next event for that axis.
            if (auto* pad = FindGamepad(state, event.index))
                pad->axes[static_cast<std::size_t>(event.axis)] = event.vector.x;
            break;
        case InputEvent::KeyPress:
            SetKey(state, event.key, true);
            break;
        case InputEvent::KeyRelease:
            SetKey(state, event.key, false);
            break;
        case InputEvent::Text:
            state.typed += event.text;
            break;
        case InputEvent::MouseMove:
            // A mouse that just appeared has not moved yet.
            if (!state.mousePresent) state.mouseFrameStart = event.vector;
            state.mousePresent = true;
            state.mousePosition = event.vector;
            break;
        case InputEvent::MousePresence:
            state.mousePresent = event.flag;
            break;
        case InputEvent::ButtonPress:
            SetButton(state, event.index, true);
            break;
        case InputEvent::ButtonRelease:
            SetButton(state, event.index, false);
            break;
        case InputEvent::Scroll:
            state.scroll += event.vector;
            break;
        case InputEvent::TouchSupport:
            state.touchSupported = event.flag;
            break;
        case InputEvent::ReleaseEverything:
            // Runs at its place in the queue: keys pressed before it are released, while presses
            // queued after it still count. Going through SetKey and SetButton gives the held ones
            // a normal up transition.
            for (std::size_t i = 0; i < InputState::KeyCount; ++i)
                if (state.keysHeld.test(i)) SetKey(state, static_cast<KeyCode>(i), false);
            for (int button = 0; button < Input::MouseButtonCount; ++button) SetButton(state, button, false);
            // Sticks moved while another window had focus report nothing either.
            for (auto& pad : state.gamepads) pad.axes.fill(0.0f);
            // A touch that began this frame keeps its Began phase and gets a cancel carried to the
            // next frame; the others are canceled at once.
            for (auto& touch : state.touches) {
                if (touch.phase == TouchPhase::Began)
                    state.carried.emplace_back(InputEvent::TouchCancel, touch.fingerId);
                else if (!Lifted(touch))
                    touch.phase = TouchPhase::Canceled;
            }
            break;
        default:
            break;
    }
}
}  // namespace

void InputFeed::PressKey(KeyCode key) {
    InputEvent event(InputEvent::KeyPress);
    event.key = key;
    Queue(std::move(event));
}

void InputFeed::ReleaseKey(KeyCode key) {
    InputEvent event(InputEvent::KeyRelease);
    event.key = key;
    Queue(std::move(event));
}

void InputFeed::TypeText(std::string_view utf8) {
    InputEvent event(InputEvent::Text);
    event.text = std::string(utf8);
    Queue(std::move(event));
}

void InputFeed::SetMouse(const glm::vec2& position) {
    Queue(InputEvent(InputEvent::MouseMove, 0, position));
}
void InputFeed::SetMousePresent(bool present) {
    Queue(InputEvent(InputEvent::MousePresence, 0, {}, present));
}
void InputFeed::PressMouseButton(int button) {
    Queue(InputEvent(InputEvent::ButtonPress, button));
}
void InputFeed::ReleaseMouseButton(int button) {
    Queue(InputEvent(InputEvent::ButtonRelease, button));
}
void InputFeed::Scroll(const glm::vec2& steps) {
    Queue(InputEvent(InputEvent::Scroll, 0, steps));
}

void InputFeed::SetTouchSupported(bool supported) {
    Queue(InputEvent(InputEvent::TouchSupport, 0, {}, supported));
}
void InputFeed::BeginTouch(int fingerId, const glm::vec2& position) {
    Queue(InputEvent(InputEvent::TouchBegin, fingerId, position));
}
void InputFeed::MoveTouch(int fingerId, const glm::vec2& position) {
    Queue(InputEvent(InputEvent::TouchMove, fingerId, position));
}
void InputFeed::EndTouch(int fingerId) {
    Queue(InputEvent(InputEvent::TouchEnd, fingerId));
}
void InputFeed::EndTouch(int fingerId, const glm::vec2& position) {
    Queue(InputEvent(InputEvent::TouchEnd, fingerId, position, true));
}
void InputFeed::CancelTouch(int fingerId) {
    Queue(InputEvent(InputEvent::TouchCancel, fingerId));
}
void InputFeed::ConnectGamepad(int gamepadId) {
    Queue(InputEvent(InputEvent::GamepadConnect, gamepadId));
}

void InputFeed::DisconnectGamepad(int gamepadId) {
    Queue(InputEvent(InputEvent::GamepadDisconnect, gamepadId));
}

void InputFeed::SetGamepadAxis(int gamepadId, GamepadAxis axis, float value) {
    // Apply uses the axis as an array index, so a value outside the enum, Count included, must
    // stop here.
    if (axis < GamepadAxis::LeftX || axis >= GamepadAxis::Count) return;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Comes before the clamp, which would let a NaN through. An infinite value becomes 0 as well,
    // not full deflection.
    if (!std::isfinite(value)) value = 0.0f;
    InputEvent event(InputEvent::GamepadAxisMove, gamepadId,
                     glm::vec2(std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f), 0.0f));
    event.axis = axis;
    Queue(std::move(event));
}

void InputFeed::SetDeviceType(DeviceType type) {
    Inputs().deviceType = type;
}

void InputFeed::SetEditor(bool insideEditor) {
    Inputs().editor = insideEditor;
}

void InputFeed::ReleaseAll() {
    Queue(InputEvent(InputEvent::ReleaseEverything));
}

void InputFeed::Reset() {
    // Replaces the whole state, so carried touch events, the text entry request, the device type
    // and the editor flag go too.
    Inputs() = detail::InputState{};
}

void InputFeed::SetFrameObserver(FrameObserver observer) {
    Observer() = std::move(observer);
}

void InputFeed::QueueEvent(const detail::InputEvent& event) {
    // A replayed event enters the same queue as a live one, so a frame observer sees it as well.
    Queue(event);
}

void InputFeed::NextFrame() {
    InputState& state = Inputs();
    // Lifted touches must go before the phases are reset below; the other way round they would
    // turn Stationary and stay down forever.
    std::erase_if(state.touches, Lifted);
    for (auto& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    state.keysDown.reset();
    state.keysUp.reset();
    state.buttonsDown.fill(false);
    state.buttonsUp.fill(false);
    state.scroll = glm::vec2(0.0f);
    state.typed.clear();
    // Marks where the mouse stood before this frame's moves, the point movement is measured from.
    state.mouseFrameStart = state.mousePosition;

    // The observer gets the new queue only. Carried events were shown to it in the frame they were
    // queued, so a recording does not hold them twice. The span is good only during the call, as
    // the queue is emptied below.
    if (Observer()) Observer()(state.queue);
    std::vector<InputEvent> events = std::move(state.carried);
    // A moved-from vector has no guaranteed content, and the loop below refills this one while it
    // walks the events.
    state.carried.clear();
    // Carried events are older, so they go in front of the new ones.
    events.insert(events.end(), std::make_move_iterator(state.queue.begin()),
                  std::make_move_iterator(state.queue.end()));
    state.queue.clear();

    // Once one event of a finger waits, its later events wait too, so their order holds.
    std::set<int> waiting;
    for (auto& event : events) {
        bool isTouch = event.kind == InputEvent::TouchBegin || event.kind == InputEvent::TouchMove ||
                       event.kind == InputEvent::TouchEnd || event.kind == InputEvent::TouchCancel;
        if (!isTouch) {
            Apply(state, event);
            continue;
        }
        // The waiting test comes first so that a later event of a held-back finger is not even
        // tried. With begin, end, begin queued for finger 3, the end waits and the second begin
        // must wait behind it, or it would be dropped as a duplicate.
        if (waiting.contains(event.index) || !ApplyTouch(state, event)) {
            waiting.insert(event.index);
            state.carried.push_back(std::move(event));
        }
    }
}

}  // namespace engine
