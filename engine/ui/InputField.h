#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

namespace engine {

class InputFieldCaret;

// A one-line text entry. A click on it starts an edit: the system's text input comes in at the
// caret, the arrow keys, Home and End move the caret (with Shift they select), Control+A selects
// everything, Control+C copies the selection to the platform clipboard, Control+X cuts it,
// Control+V puts the clipboard's text in at the caret (within the character limit), Backspace and
// Delete remove the selection or one character, and Return, Escape or a press anywhere else ends
// the edit. Lengths and positions count characters (code points), not bytes. While the text is
// empty the placeholder shows instead.
//
// The text stays on one line inside its rectangle: glyphs past its edges are cut off, and a line
// longer than the rectangle scrolls so the caret stays in view (back to its start when the edit
// ends).
//
// textComponent shows the text; the field makes two helpers beside it: "Selection", drawn under the
// text, and "Caret", drawn over it.
class InputField : public Component, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty; null: none
    std::string text;
    int characterLimit = 0;  // characters; 0 for no limit
    bool interactable = true;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    float caretBlinkRate = 0.85f;  // blinks a second; 0 keeps the caret lit
    float caretWidth = 2.0f;       // screen pixels

    // Told the new text whenever it changes, by typing or by SetText.
    Hook<std::string> onValueChangedEvent;
    // Told the text when an edit ends.
    Hook<std::string> onEndEditEvent;

    // The field being edited; null when none is.
    static InputField* Focused();

    // Puts the text in (cut to the character limit) and tells onValueChangedEvent when it differs;
    // the caret goes to the end.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    const std::string& GetText() const { return text; }

    // Starts an edit with the caret at the end (another field's edit ends); refused while the field
    // is not interactable or not active and enabled.
    void ActivateInputField();
    // Ends the edit and tells onEndEditEvent; nothing when the field is not being edited.
    void DeactivateInputField();
    bool IsFocused() const { return Focused() == this; }

    int CaretPosition() const;    // characters before the caret
    int SelectionAnchor() const;  // the other end of the selection; equal to the caret when none
    std::string SelectedText() const;
    // Both in characters, clamped to the text.
    void SetSelection(int anchor, int caret);

    // The caret and selection as the field's child draws them, in the text component's space.
    struct CaretShape {
        Rect caret;
        Rect selection;  // empty width when nothing is selected
        bool caretVisible = false;
    };
    CaretShape ShapeFor(float pixelsPerUnit) const;
    // Canvas units the text is scrolled to the left to keep the caret in view.
    float ScrollOffset() const { return scroll; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Edit();
    // Whether an editing key acts this frame: when it goes down, then over and over while held.
    bool KeyActs(KeyCode key);
    void Insert(const std::string& typed);
    void DeleteSelection();
    void MoveCaret(std::size_t to, bool extend);
    void Changed();
    void Show();
    bool HasSelection() const { return caret != anchor; }
    void CopyAndPaste();
    void ScrollToCaret();
    CaretShape ShapeAt(std::size_t caretAt, std::size_t anchorAt, float pixelsPerUnit) const;

    // Byte offsets into text, always at character boundaries.
    std::size_t caret = 0;
    std::size_t anchor = 0;
    double focusedAt = 0.0;  // unscaled seconds
    float scroll = 0.0f;     // canvas units
    KeyCode repeatKey = KeyCode::None;
    double repeatAt = 0.0;  // unscaled seconds
    Ref<InputFieldCaret> caretGraphic;
    Ref<InputFieldCaret> selectionGraphic;
};

// Draws an input field's caret, or its selection; the field makes these for itself.
class InputFieldCaret : public Graphic {
public:
    Ref<InputField> field;
    bool drawsSelection = false;

    void Populate(UiDrawList& list) override;
};

}  // namespace engine
