#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class ButtonTransition { None, ColorTint };

// A pressable UI element. A press reaches onClickEvent (the calls set in data, then the listeners
// that code added) while the button is interactable: enabled on an active object, interactable
// itself and allowed by every UI group above it. The pointer system presses it (a click on it, see
// EventSystem); code can too. It shows as held while the pointer that went down on it is over it.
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
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool value);
    // A click: tells onClickEvent when the button is interactable, and does nothing otherwise.
    void Press();
    // Held down (the pointer system sets this); only shows in the tint.
    bool IsPressed() const { return pressed; }
    void SetPressed(bool value);

    Graphic* TargetGraphic() const;
    // The tint of the present state.
    Color StateColor() const;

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
};

}  // namespace engine
