#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// How a button shows its state: a tint over its graphic, or another sprite on its image.
enum class ButtonTransition { None, ColorTint, SpriteSwap };

// A pressable UI element. A press reaches onClickEvent (the calls set in data, then the listeners
// that code added) while the button is interactable: enabled on an active object, interactable
// itself and allowed by every UI group above it. The pointer system presses it (a click on it, see
// EventSystem); code can too. It shows as held while the pointer that went down on it is over it,
// and as highlighted while a mouse hovers over it (a finger hovers only while down, so a touch
// screen shows no highlight); held wins over highlighted, disabled over both.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    bool interactable = true;
    Hook<> onClickEvent;

    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;  // null: the first graphic on the same object
    Color normalColor = Color::White;
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // SpriteSwap: the target image's sprite for each state; null keeps the image's own sprite there.
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    bool IsInteractable() const;
    void SetInteractable(bool value);
    // A click: tells onClickEvent when the button is interactable, and does nothing otherwise.
    void Press();
    // Held down (the pointer system sets this); only shows in the tint.
    bool IsPressed() const { return pressed; }
    void SetPressed(bool value);
    // A mouse is over it (the pointer system sets this).
    bool IsHighlighted() const { return highlighted; }
    void SetHighlighted(bool value);

    Graphic* TargetGraphic() const;
    // The tint of the present state.
    Color StateColor() const;
    // The sprite SpriteSwap shows in the present state: the image's own in the normal state.
    std::shared_ptr<Sprite> StateSprite() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint();
    bool pressed = false;
    bool highlighted = false;
    // The target image's own sprite, kept while SpriteSwap shows another; set once it is first read.
    std::shared_ptr<Sprite> normalSprite;
    bool normalSpriteKept = false;
};

}  // namespace engine
