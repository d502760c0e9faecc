/*
 * Reads and writes clipboard text through one process-wide slot, which Current fills with the
 * SDL-backed clipboard when it is empty, also after Set was given null.
 */
#include "engine/platform/Clipboard.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_error.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<IClipboard>& Slot() {
    static std::unique_ptr<IClipboard> clipboard;
    return clipboard;
}
}  // namespace

bool SystemClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("The text could not be placed on the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::string SystemClipboard::GetText() {
    // An empty clipboard returns early, so it gives an empty string without a warning.
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) {
        Log::Warning("The clipboard could not be read: {}", SDL_GetError());
        return {};
    }
    // SDL hands over a buffer the caller must release with SDL_free, so the text is copied first.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

IClipboard& Clipboard::Current() {
    auto& clipboard = Slot();
    if (!clipboard) clipboard = std::make_unique<SystemClipboard>();
    return *clipboard;
}

void Clipboard::Set(std::unique_ptr<IClipboard> clipboard) {
    Slot() = std::move(clipboard);
}

}  // namespace engine
