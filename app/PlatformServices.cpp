/*
 * Fills in the desktop services the game boots with and describes the dialog on screen as JSON, so
 * that a script can read its text and aim at its buttons.
 */
#include "app/PlatformServices.h"

#include <cmath>
#include <memory>

#include "engine/platform/Browser.h"
#include "engine/platform/OutsideSdks.h"
#include "game/services/Dialog.h"

void AddDesktopServices(GamePlatform& platform, const std::filesystem::path& dataFolder, bool headless) {
    platform.sdkCalls = std::make_shared<engine::JsonLinesSdkCallSink>(dataFolder / SdkCallsFileName);
    if (headless)
        platform.browser = std::make_unique<engine::LoggingBrowser>();
    else
        platform.browser = std::make_unique<engine::SystemBrowser>();
}

namespace {
// Pixels to a tenth: enough to aim a tap, and short to read.
double Tenths(float pixels) {
    // 12.34 becomes 123.4, then 123, then 12.3. The value is widened to double first, so it prints
    // as 12.3 without a float's stray digits.
    return std::round(static_cast<double>(pixels) * 10.0) / 10.0;
}
}  // namespace

std::optional<engine::Json> DialogSummary() {
    auto shown = Zelk::NativeDialog::Dialog::Shown();
    // No dialog gives an empty optional, not an empty object.
    if (!shown) return std::nullopt;
    engine::Json dialog = engine::Json::object();
    dialog["title"] = shown->title;
    dialog["message"] = shown->message;
    dialog["buttons"] = engine::Json::array();
    // Buttons keep the order in which the dialog lists them.
    for (const auto& button : shown->buttons) {
        engine::Json rect = {Tenths(button.rect.x), Tenths(button.rect.y), Tenths(button.rect.width),
                             Tenths(button.rect.height)};
        dialog["buttons"].push_back({{"text", button.text}, {"rect", rect}});
    }
    return dialog;
}
