#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Puts a text component's text on the clipboard and says so in a dialog; a designer hook calls it.
class CopyTextToClipboard : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textComponent;
    void OnRequestCopyToClipboard();
};

namespace Zelk::General {

// Opens a web address in the system browser; a designer hook calls it.
class OpenWebAddress : public engine::Behaviour {
public:
    std::string webAddress;
    void Open();
};

}  // namespace Zelk::General
