#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keys by their place on the keyboard (a US layout names them), so bindings survive layout changes.
// clang-format off
enum class KeyCode : std::uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod, KeypadEnter,
    // Android's back button arrives as this key.
    AppBack,
    Count
};
// clang-format on

// "Space", "A", "Alpha1"; "None" for values outside the enum.
std::string_view KeyName(KeyCode key);
// The key a name from KeyName stands for; nothing for an unknown name (case matters).
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
