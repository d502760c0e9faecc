#pragma once

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine::detail {

// One queued device event; only the fields its kind uses are set.
struct InputEvent {
    // clang-format off
    enum Kind {
        KeyPress, KeyRelease, Text, MouseMove, MousePresence, ButtonPress, ButtonRelease, Scroll,
        TouchSupport, TouchBegin, TouchMove, TouchEnd, TouchCancel, ReleaseEverything,
        GamepadConnect, GamepadDisconnect, GamepadAxisMove, GamepadButtonPress, GamepadButtonRelease
    };
    // clang-format on

    explicit InputEvent(Kind kind) : kind(kind) {}
    InputEvent(Kind kind, int index, const glm::vec2& vector = glm::vec2(0.0f), bool flag = false)
        : kind(kind), index(index), vector(vector), flag(flag) {}

    Kind kind;
    KeyCode key = KeyCode::None;
    int index = 0;  // button, finger or gamepad id
    GamepadAxis axis = GamepadAxis::LeftX;
    GamepadButton button = GamepadButton::South;
    glm::vec2 vector{0.0f};
    bool flag = false;
    std::string text;
};

// Shared by the Input facade (reads) and InputFeed (writes).
struct InputState {
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

    std::bitset<KeyCount> keysHeld, keysDown, keysUp;
    std::string typed;
    bool textInput = false;
    Rect textInputArea;

    bool mousePresent = false;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseFrameStart{0.0f};
    glm::vec2 scroll{0.0f};
    std::array<bool, Input::MouseButtonCount> buttonsHeld{}, buttonsDown{}, buttonsUp{};

    bool touchSupported = false;
    std::vector<Touch> touches;

    struct Gamepad {
        int id = 0;
        std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
        static constexpr std::size_t ButtonCount = static_cast<std::size_t>(GamepadButton::Count);
        std::bitset<ButtonCount> buttonsHeld, buttonsDown, buttonsUp;
    };
    std::vector<Gamepad> gamepads;  // in connection order

    std::optional<DeviceType> deviceType;
    bool editor = false;

    std::vector<InputEvent> queue;
    // Events held back to the next frame so a touch shows Began before it shows Ended.
    std::vector<InputEvent> carried;
};

InputState& Inputs();

}  // namespace engine::detail
