/*
 * Turns pointer calls into held and hover flags and shows the result on the target graphic. The
 * handlers go through SetPressed and SetHighlighted, which store a flag and end in ApplyTint.
 * ApplyTint runs again at each late update, because interactability also depends on groups that
 * send no notice of a change. A click takes its own path through Press, which asks IsInteractable
 * and not the held flag.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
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
    // Both flags are dropped here, or the held or hover look would come back as soon as
    // interactable turned true again.
    if (!value) pressed = highlighted = false;
    ApplyTint();
}

void Button::SetPressed(bool value) {
    pressed = value && IsInteractable();
    ApplyTint();
}

void Button::SetHighlighted(bool value) {
    highlighted = value && IsInteractable();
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
    if (!data.isTouch) SetHighlighted(true);
    if (data.pressed && data.pointerPress.Get() == &GetGameObject()) SetPressed(true);
}

void Button::OnPointerExit(PointerEventData&) {
    if (pressed) SetPressed(false);
    if (highlighted) SetHighlighted(false);
}

Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    if (pressed) return pressedColor;
    return highlighted ? highlightedColor : normalColor;
}

std::shared_ptr<Sprite> Button::StateSprite() const {
    const std::shared_ptr<Sprite>& chosen = !IsInteractable() ? disabledSprite
                                            : pressed         ? pressedSprite
                                            : highlighted     ? highlightedSprite
                                                              : normalSprite;
    return chosen ? chosen : normalSprite;
}

void Button::ApplyTint() {
    if (transition == ButtonTransition::ColorTint) {
        if (Graphic* graphic = TargetGraphic()) graphic->SetTint(StateColor());
        return;
    }
    if (transition != ButtonTransition::SpriteSwap) return;
    // No target and a target that is not an Image both come out null here, and then nothing is
    // swapped.
    auto* image = dynamic_cast<Image*>(TargetGraphic());
    if (!image) return;
    // The image's sprite has to be read before the first swap, or a state sprite would be kept as
    // the normal one. From then on a sprite set on the image by other code is replaced at the next
    // late update.
    if (!normalSpriteKept) {
        normalSprite = image->sprite;
        normalSpriteKept = true;
    }
    image->sprite = StateSprite();
}

void Button::OnEnable() {
    ApplyTint();
}

// A UI group above may have changed its mind since the last frame.
void Button::OnLateUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared directly, since the setters would end in ApplyTint and paint a state again.
    pressed = highlighted = false;
    // A disabled button leaves its graphic as the designer made it.
    if (transition == ButtonTransition::ColorTint) {
        if (Graphic* graphic = TargetGraphic()) graphic->SetTint(Color::White);
    } else if (transition == ButtonTransition::SpriteSwap && normalSpriteKept) {
        if (auto* image = dynamic_cast<Image*>(TargetGraphic())) image->sprite = normalSprite;
    }
}

}  // namespace engine
