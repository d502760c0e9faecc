#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::OnCreate() {
    RectTransform::Of(GetGameObject());
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* chosen = targetGraphic.Get()) return chosen;
    return GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::GroupAllowsInteraction(GetGameObject());
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed = false;
    ApplyTint();
}

void Button::SetPressed(bool value) {
    pressed = value && IsInteractable();
    ApplyTint();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClickEvent.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    SetPressed(true);
}

void Button::OnPointerUp(PointerEventData&) {
    SetPressed(false);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

// Sliding off a held button lets it look released; coming back shows it held again, since a
// release there still clicks.
void Button::OnPointerEnter(PointerEventData& data) {
    if (data.pressed && data.pointerPress.Get() == &GetGameObject()) SetPressed(true);
}

void Button::OnPointerExit(PointerEventData&) {
    if (pressed) SetPressed(false);
}

Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::ApplyTint() {
    if (transition != ButtonTransition::ColorTint) return;
    if (Graphic* graphic = TargetGraphic()) graphic->SetTint(StateColor());
}

void Button::OnEnable() {
    ApplyTint();
}

// A UI group above may have changed its mind since the last frame.
void Button::OnLateUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed = false;
    if (transition != ButtonTransition::ColorTint) return;
    // A disabled button leaves its graphic as the designer made it.
    if (Graphic* graphic = TargetGraphic()) graphic->SetTint(Color::White);
}

}  // namespace engine
