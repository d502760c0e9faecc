#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/reflect/Json.h"
#include "game/startup/GameBoot.h"

// The desktop's outside services, for the game to boot with: the stand-ins of the attribution and
// social SDKs, which append what the game would send to "sdk-calls.jsonl" in the data folder, and the
// browser (the desktop's own in a window; the log in a headless run, so a script never starts one).
void AddDesktopServices(GamePlatform& platform, const std::filesystem::path& dataFolder, bool headless);
inline constexpr const char* SdkCallsFileName = "sdk-calls.jsonl";

// The dialog on screen, if any: {"title": ..., "message": ..., "buttons": [{"text": ..., "rect":
// [x, y, w, h]}]}, rectangles in screen pixels from the bottom left, the positive button first.
std::optional<engine::Json> DialogSummary();
