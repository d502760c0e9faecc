#include "game/services/Dialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/scene/ZelkResourcesHelper.h"
#include "game/ui/AssemblyHelper.h"
#include "game/ui/ThreadSafeCallbackController.h"

namespace Zelk::NativeDialog {

bool DialogAdapterEditor::ValidOnCurrentPlatform() const {
    return engine::Application::IsDevelopment();
}

NativeDialogEditor* DialogAdapterEditor::DialogObject() {
    if (auto* live = nativeDialogEditor.Get()) return live;
    auto source = ZelkResourcesHelper::LoadObjectTemplate(typeid(NativeDialogEditor));
    if (!source) {
        engine::Log::Error("No dialog template at {}.json; the dialog cannot be shown",
                           ZelkResourcesHelper::PathFor(typeid(NativeDialogEditor)));
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(*source);
    auto* dialog = root ? root->GetComponentInChildren<NativeDialogEditor>(true) : nullptr;
    if (!dialog) {
        engine::Log::Error("The dialog template {} makes no NativeDialogEditor", source->Source());
        if (root) engine::Destroy(root);
        return nullptr;
    }
    engine::KeepAcrossSceneLoads(root);
    nativeDialogEditor = dialog;
    return dialog;
}

void DialogAdapterEditor::Display(const std::string& title, const std::string& message,
                                  const std::string& positive, DialogAction positiveAction,
                                  const std::string& negative, DialogAction negativeAction,
                                  const std::string& neutral, DialogAction neutralAction) {
    // With no dialog object the message is dropped and none of the actions runs.
    if (auto* dialog = DialogObject())
        dialog->OpenDialog(title, message, positive, std::move(positiveAction), negative,
                           std::move(negativeAction), neutral, std::move(neutralAction));
}

bool DialogAdapterDesktop::ValidOnCurrentPlatform() const {
    return engine::Application::Platform() == engine::PlatformKind::Desktop &&
           !engine::Application::IsDevelopment();
}

namespace {
// A system alert answers on its own thread; the answer reaches the game at its next frame.
DialogAction HandedToMainThread(DialogAction action) {
    // The wrapper owns the action, because the button is pressed long after Display has returned.
    return
        [action = std::move(action)] { General::ThreadSafeCallbackController::CallbackOnThreadSafe(action); };
}
}  // namespace

void DialogAdapterDesktop::Display(const std::string& title, const std::string& message,
                                   const std::string& positive, DialogAction positiveAction,
                                   const std::string& negative, DialogAction negativeAction,
                                   const std::string& neutral, DialogAction neutralAction) {
    DialogAdapterEditor::Display(title, message, positive, HandedToMainThread(std::move(positiveAction)),
                                 negative, HandedToMainThread(std::move(negativeAction)), neutral,
                                 HandedToMainThread(std::move(neutralAction)));
}

void Dialog::Initialize() {
    DialogAdapter_.reset();
    for (auto& adapter : Helper::AssemblyHelper::CreateInstancesOf<DialogAdapter>()) {
        if (adapter->ValidOnCurrentPlatform()) {
            DialogAdapter_ = adapter;
            break;
        }
    }
}

void Dialog::Reset() {
    DialogAdapter_.reset();
}

void Dialog::OpenDialog(const std::string& title, const std::string& message, const std::string& positive,
                        DialogAction positiveAction, const std::string& negative, DialogAction negativeAction,
                        const std::string& neutral, DialogAction neutralAction) {
    if (!DialogAdapter_) return;
    DialogAdapter_->Display(title, message, positive, std::move(positiveAction), negative,
                            std::move(negativeAction), neutral, std::move(neutralAction));
}

void Dialog::DisplayGenericSomethingWentWrongCheckInternetDialog() {
    // The negative and neutral texts default to empty, which keeps those two buttons hidden.
    OpenDialog("Oops!", "Something went wrong. Please check your internet connection", "OK");
}

std::optional<ShownDialog> Dialog::Shown() {
    // The cast also matches DialogAdapterDesktop, which derives from this class. The reference is
    // read directly, not through DialogObject, so that asking what is shown never creates a
    // dialog.
    auto* editor = dynamic_cast<DialogAdapterEditor*>(DialogAdapter_.get());
    auto* dialog = editor ? editor->nativeDialogEditor.Get() : nullptr;
    if (!dialog || !dialog->IsShown()) return std::nullopt;
    return ShownDialog{dialog->Title(), dialog->Message(), dialog->ShownButtons()};
}

}  // namespace Zelk::NativeDialog
