/*
 * Carries out two designer hooks, one copying text and confirming it in a dialog, the other
 * opening a web address.
 */
#include "game/services/PlatformHelpers.h"

#include "engine/platform/Browser.h"
#include "game/save/CopyHelper.h"
#include "game/services/Dialog.h"

void CopyTextToClipboard::OnRequestCopyToClipboard() {
    // With no text component an empty string is copied.
    auto* text = textComponent.Get();
    Zelk::Helper::CopyHelper::CopyTextToClipboard(text ? text->text : std::string());
    Zelk::NativeDialog::Dialog::OpenDialog("Copy To Clipboard", "Text copied to clipboard", "OK");
}

namespace Zelk::General {

void OpenWebAddress::Open() {
    engine::Browser::OpenUrl(webAddress);
}

}  // namespace Zelk::General
