#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/services/NativeDialogEditor.h"

namespace Zelk::NativeDialog {

using DialogAction = std::function<void()>;

// Shows one modal message with up to three buttons on the platform it runs on. Made through its
// parameterless constructor by Dialog's load-time initializer.
class DialogAdapter {
public:
    virtual ~DialogAdapter() = default;
    virtual bool ValidOnCurrentPlatform() const = 0;
    // The negative and neutral buttons show only when their texts are non-empty; any action may be
    // empty, and its button then only closes the dialog.
    virtual void Display(const std::string& title, const std::string& message, const std::string& positive,
                         DialogAction positiveAction, const std::string& negative,
                         DialogAction negativeAction, const std::string& neutral,
                         DialogAction neutralAction) = 0;
};

// The development build's dialog: the game's own dialog object, made on first use from the template
// "Zelk/NativeDialogEditor"; a button's action runs as the button is pressed.
class DialogAdapterEditor : public DialogAdapter {
public:
    engine::Ref<NativeDialogEditor> nativeDialogEditor;

    bool ValidOnCurrentPlatform() const override;
    void Display(const std::string& title, const std::string& message, const std::string& positive,
                 DialogAction positiveAction, const std::string& negative, DialogAction negativeAction,
                 const std::string& neutral, DialogAction neutralAction) override;

    // The dialog object, made from its template when there is none; null (logged) when the template
    // is missing or makes no NativeDialogEditor.
    NativeDialogEditor* DialogObject();
};

// The desktop's alert: the same in-game modal, answered the way a system alert answers, with the
// button's action handed to the main thread and run at the next frame.
class DialogAdapterDesktop final : public DialogAdapterEditor {
public:
    bool ValidOnCurrentPlatform() const override;
    void Display(const std::string& title, const std::string& message, const std::string& positive,
                 DialogAction positiveAction, const std::string& negative, DialogAction negativeAction,
                 const std::string& neutral, DialogAction neutralAction) override;
};

// What is on screen, for a run's summary.
struct ShownDialog {
    std::string title;
    std::string message;
    std::vector<NativeDialogEditor::ShownButton> buttons;
};

// The one way game code shows a modal message.
class Dialog {
public:
    // Load-time initializer: picks the first adapter class valid here, in registration order.
    static void Initialize();
    static void Reset();

    static void OpenDialog(const std::string& title, const std::string& message, const std::string& positive,
                           DialogAction positiveAction = nullptr, const std::string& negative = "",
                           DialogAction negativeAction = nullptr, const std::string& neutral = "",
                           DialogAction neutralAction = nullptr);
    static void DisplayGenericSomethingWentWrongCheckInternetDialog();

    static DialogAdapter* Adapter() { return DialogAdapter_.get(); }
    // The dialog now shown by an in-game adapter, if any.
    static std::optional<ShownDialog> Shown();

private:
    static inline std::shared_ptr<DialogAdapter> DialogAdapter_;
};

}  // namespace Zelk::NativeDialog
