#pragma once

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

namespace Zelk::UI {

// Cleans what is typed into an input field (a pattern's matches taken out, optionally upper case),
// tells who listens, and optionally keeps it in the preference store between runs.
class InputFieldHandler : public engine::Behaviour {
public:
    engine::CallbackList<std::string> inputCompleteAction;
    engine::Ref<engine::InputField> inputField;
    bool clearOnEnable = false;
    bool applyRegexToInput = false;
    std::string regexString;  // ECMAScript pattern, as the standard library reads it
    bool toUpper = false;
    bool saveValue = false;
    std::string saveKey;

    std::string CurrentValue() const;
    void SetText(const std::string& text);
    void OnInputComplete(const std::string& text) { SetText(text); }
    void OnInputUpdated(const std::string& text) { SetText(text); }
    void Reset() { SetText(""); }

protected:
    void OnEnable() override;
    void OnStart() override;
};

}  // namespace Zelk::UI
