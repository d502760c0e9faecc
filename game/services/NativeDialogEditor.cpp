/*
 * Fills, shows and hides one in-game dialog and runs the action of the button pressed. OpenDialog
 * caches the actions, writes the texts and switches the dialog and its optional buttons; a press
 * hides the dialog and runs its cached action, and OnCancel takes the negative button's path.
 * Whether the dialog is shown is read from the live objects, so there is no separate flag to keep
 * in step.
 */
#include "game/services/NativeDialogEditor.h"

#include "engine/ui/RectTransform.h"

namespace Zelk::NativeDialog {

namespace {

// An unset reference is skipped, so a dialog laid out without a title, say, still opens.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* component = text.Get()) component->SetText(value);
}

std::string TextOf(const engine::Ref<engine::Text>& text) {
    auto* component = text.Get();
    return component ? component->text : std::string();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}

// Parents count too: a button left switched on inside a hidden dialog is not active.
bool IsActive(const engine::Ref<engine::GameObject>& object) {
    auto* target = object.Get();
    return target && target->ActiveInHierarchy();
}

}  // namespace

void NativeDialogEditor::OpenDialog(const std::string& title, const std::string& message,
                                    const std::string& positive, Action positiveAction,
                                    const std::string& negative, Action negativeAction,
                                    const std::string& neutral, Action neutralAction) {
    okActionCached = nullptr;
    noActionCached = nullptr;
    neutralActionCached = nullptr;
    okActionCached = std::move(positiveAction);
    noActionCached = std::move(negativeAction);
    neutralActionCached = std::move(neutralAction);
    SetText(textTitle, title);
    SetText(textMessage, message);
    SetText(textOk, positive);
    SetText(textNo, negative);
    SetText(textNeutral, neutral);
    // Without a dialogObject the component's own object is shown instead. Hide and IsShown make
    // the same choice and must stay matched with this line.
    SetShown(dialogObject.Get() ? dialogObject : engine::Ref<engine::GameObject>(&GetGameObject()), true);
    // The positive button is not switched here. With an empty negative text and "View Terms" as
    // neutral, noButton goes off and neutralButton on.
    SetShown(noButton, !negative.empty());
    SetShown(neutralButton, !neutral.empty());
}

void NativeDialogEditor::Hide() {
    SetShown(dialogObject.Get() ? dialogObject : engine::Ref<engine::GameObject>(&GetGameObject()), false);
}

void NativeDialogEditor::Run(const Action& action) {
    if (action) action();
}

// The action is taken out first: it may open the next dialog, which caches its own.
void NativeDialogEditor::OnOkButtonPressed() {
    // Hiding comes first: done after the action, it would close a dialog that the action had just
    // opened.
    Hide();
    Action action = okActionCached;
    Run(action);
}

void NativeDialogEditor::OnNoButtonPressed() {
    Hide();
    Action action = noActionCached;
    Run(action);
}

void NativeDialogEditor::OnNeutralButtonPressed() {
    Hide();
    Action action = neutralActionCached;
    Run(action);
}

void NativeDialogEditor::OnCancel() {
    if (IsShown() && IsActive(noButton)) OnNoButtonPressed();
}

bool NativeDialogEditor::IsShown() const {
    return IsActive(dialogObject.Get() ? dialogObject : engine::Ref<engine::GameObject>(&GetGameObject()));
}

std::string NativeDialogEditor::Title() const {
    return TextOf(textTitle);
}

std::string NativeDialogEditor::Message() const {
    return TextOf(textMessage);
}

std::vector<NativeDialogEditor::ShownButton> NativeDialogEditor::ShownButtons() const {
    std::vector<ShownButton> shown;
    auto add = [&](const engine::Ref<engine::GameObject>& button, const engine::Ref<engine::Text>& text) {
        if (!IsActive(button)) return;
        // Whoever answers from outside needs a place to press, so an active button with no
        // RectTransform is left out.
        auto* rect = button.Get()->GetComponent<engine::RectTransform>();
        if (!rect) return;
        shown.push_back({TextOf(text), engine::RectTransformUtility::ScreenRect(*rect)});
    };
    add(okButton, textOk);
    add(noButton, textNo);
    add(neutralButton, textNeutral);
    return shown;
}

}  // namespace Zelk::NativeDialog
