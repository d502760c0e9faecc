/*
 * Translates SDL's key and mouse button numbers into the engine's. Keys that form unbroken runs in
 * both numberings are shifted by a fixed distance, and the rest are looked up in a table.
 * Scancodes name physical positions, not printed letters: the key labelled A on a French keyboard
 * sits where a US one has Q, and arrives as Q.
 */
#include "engine/platform/SdlKeyMap.h"

#include <SDL.h>

#include <utility>

namespace engine {

namespace {
// Keys outside the runs of letters, digits and function keys.
constexpr std::pair<int, KeyCode> kNamedKeys[] = {
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_LGUI, KeyCode::LeftSuper},
    {SDL_SCANCODE_RGUI, KeyCode::RightSuper},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_AC_BACK, KeyCode::AppBack},
};
}  // namespace

KeyCode KeyFromSdlScancode(int scancode) {
    // Moves a scancode by its distance from the start of its run: SDL_SCANCODE_C is 2 past
    // SDL_SCANCODE_A, so it gives KeyCode::A + 2. This needs the KeyCode values of each run to be
    // consecutive and in the same order as SDL's.
    auto offset = [](int from, int base, KeyCode first) {
        return static_cast<KeyCode>(static_cast<int>(first) + (from - base));
    };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(scancode, SDL_SCANCODE_A, KeyCode::A);
    // SDL runs 1..9 then 0; the engine runs 0..9.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(scancode, SDL_SCANCODE_1, KeyCode::Alpha1);
    if (scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(scancode, SDL_SCANCODE_F1, KeyCode::F1);
    // SDL puts keypad 0 after keypad 9, as with the digit row, so it lies outside this run and has
    // its own entry in the table.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return offset(scancode, SDL_SCANCODE_KP_1, KeyCode::Keypad1);
    // Reached only by keys outside the runs above; a plain scan is enough for a table this short.
    for (const auto& [sdl, key] : kNamedKeys)
        if (sdl == scancode) return key;
    // Keys with no counterpart here, F13 and up among them, end as None.
    return KeyCode::None;
}

// A switch rather than a subtraction, because the orders differ: SDL counts left, middle, right
// from 1, while the engine has right as 1 and middle as 2. Callers must check for -1, the answer
// for other buttons, before using it as an index.
int MouseButtonFromSdl(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

}  // namespace engine
