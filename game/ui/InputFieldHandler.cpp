#include "game/ui/InputFieldHandler.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/InputField.h"

namespace Zelk::UI {

std::string InputFieldHandler::CurrentValue() const {
    const auto* field = inputField.Get();
    return field ? field->text : std::string();
}

void InputFieldHandler::SetText(const std::string& text) {
    std::string cleaned = text;
    if (applyRegexToInput && !regexString.empty()) {
        try {
            cleaned = std::regex_replace(cleaned, std::regex(regexString), "");
        } catch (const std::regex_error& error) {
            engine::Log::Error("InputFieldHandler: the pattern \"{}\" does not read: {}", regexString,
                               error.what());
        }
    }
    if (toUpper)
        std::transform(cleaned.begin(), cleaned.end(), cleaned.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto* field = inputField.Get();
    // Without notifying, so the field's own change hook, which calls back here, does not loop.
    if (field) field->SetTextWithoutNotify(cleaned);
    const std::string now = field ? field->text : cleaned;
    if (!inputCompleteAction.Empty()) inputCompleteAction.Invoke(now);
    if (saveValue) engine::PreferenceStore::Current().SetString(saveKey, now);
}

void InputFieldHandler::OnStart() {
    if (!saveValue) return;
    const auto& store = engine::PreferenceStore::Current();
    if (!store.HasKey(saveKey)) return;
    const std::string stored = store.GetString(saveKey);
    if (stored.empty()) return;
    SetText(stored);
    SetText(CurrentValue());
}

void InputFieldHandler::OnEnable() {
    if (clearOnEnable) Reset();
}

}  // namespace Zelk::UI
