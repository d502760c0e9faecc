#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace Zelk::NativeDialog {

// The game's own modal dialog: a title, a message and one to three buttons, drawn with the game's UI
// over everything else, so it works in a window, headless and under scripted input, and never stops
// the frame loop. Each button first hides the dialog, then runs the action it was opened with. Its
// object carries a modal UiPanel, so nothing behind it moves while it waits.
class NativeDialogEditor : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // One button as it is on screen, for whoever answers the dialog from outside (a script).
    struct ShownButton {
        std::string text;
        engine::Rect rect;  // screen pixels, origin bottom left
    };

    Action okActionCached;
    Action noActionCached;
    Action neutralActionCached;

    engine::Ref<engine::GameObject> dialogObject;  // shown and hidden; the panel and its dimmer
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Text> textOk;
    engine::Ref<engine::Text> textNo;
    engine::Ref<engine::Text> textNeutral;
    engine::Ref<engine::GameObject> okButton;
    engine::Ref<engine::GameObject> noButton;
    engine::Ref<engine::GameObject> neutralButton;

    // A dialog opened while another is shown replaces its texts and actions.
    void OpenDialog(const std::string& title, const std::string& message, const std::string& positive,
                    Action positiveAction, const std::string& negative, Action negativeAction,
                    const std::string& neutral, Action neutralAction);
    void OnOkButtonPressed();
    void OnNoButtonPressed();
    void OnNeutralButtonPressed();
    // What Escape does (the dialog's modal panel closes through it): the negative button when the
    // dialog shows one; a dialog without one waits for a button to be pressed.
    void OnCancel();

    bool IsShown() const;
    std::string Title() const;
    std::string Message() const;
    // The buttons now shown, positive first.
    std::vector<ShownButton> ShownButtons() const;

private:
    void Hide();
    static void Run(const Action& action);
};

}  // namespace Zelk::NativeDialog
