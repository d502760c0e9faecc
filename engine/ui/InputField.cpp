/*
 * Edits one line of UTF-8 text from keys, typed text, the clipboard and clicks, while the UI
 * system holds which field has the focus. Each frame OnUpdate ends the edit on a press elsewhere
 * or runs Edit, which changes text, caret and anchor and then reports the change; OnLateUpdate
 * shows the text, scrolls it to the caret and places the caret and selection graphics, which ask
 * ShapeFor where to draw. caret and anchor are byte offsets with the selection between them, while
 * the public methods speak in character indices. focusedAt restarts the blink, and scroll shifts
 * what ShapeAt returns.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr double kRepeatDelay = 0.5;    // seconds a key is held before it repeats
constexpr double kRepeatPeriod = 0.05;  // seconds between repeats: 20 a second

// UTF-8 bytes after the first of a character have the form 10xxxxxx; stepping over them keeps
// offsets from splitting a character.
bool Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t Next(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && Continuation(text[at])) ++at;
    return at;
}

std::size_t Previous(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && Continuation(text[at])) --at;
    return at;
}

int Characters(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !Continuation(c); }));
}

// The byte offset of a character index, clamped to the text.
std::size_t ByteOf(const std::string& text, int index) {
    // A negative index gives 0 and one past the end gives text.size(); index 2 in "aéb" gives byte
    // 3.
    std::size_t at = 0;
    for (int i = 0; i < index && at < text.size(); ++i) at = Next(text, at);
    return at;
}

// The first characters of a text, as many as fit the limit.
std::string FirstCharacters(const std::string& text, int count) {
    return text.substr(0, ByteOf(text, count));
}

// Typed text without control characters (Return, Tab and the like arrive as keys); a broken UTF-8
// sequence at the end is dropped rather than stored.
std::string Printable(const std::string& typed) {
    std::string kept;
    for (char c : typed) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        kept.push_back(c);
    }
    std::size_t last = kept.size();
    while (last > 0 && Continuation(kept[last - 1])) --last;
    // last now ends just after the final lead byte, whose value tells the length its sequence
    // needs. With E2 82 at the end, the lead wants 3 bytes and only 2 are there, so both go.
    if (last > 0) {
        auto lead = static_cast<unsigned char>(kept[last - 1]);
        std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (kept.size() - (last - 1) < want) kept.resize(last - 1);
    }
    return kept;
}

bool Control() {
    return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
           Input::GetKey(KeyCode::LeftSuper) || Input::GetKey(KeyCode::RightSuper);
}

bool Shift() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

// Unscaled time, so key repeat and blinking don't follow the game's time scale; 0 when there is no
// engine.
double Now() {
    return Engine::TryCurrent() ? Time::UnscaledTimeAsDouble() : 0.0;
}
}  // namespace

InputField* InputField::Focused() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Ui().FocusedField() : nullptr;
}

void InputField::OnCreate() {
    RectTransform::Of(GetGameObject());
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = characterLimit > 0 ? FirstCharacters(value, characterLimit) : value;
    caret = anchor = text.size();
    Show();
}

void InputField::SetText(const std::string& value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    // Compared after the limit is applied: with a limit of 3 and text "abc", setting "abcd" stores
    // "abc" again and raises no event.
    if (text != before) onValueChangedEvent.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (IsFocused()) return;
    // The other field ends its edit, onEndEditEvent included, before this one takes the focus,
    // since the UI system holds one focused field at a time.
    if (InputField* other = Focused()) other->DeactivateInputField();
    Engine::Current().Ui().SetFocusedField(this);
    caret = anchor = text.size();
    focusedAt = Now();
    repeatKey = KeyCode::None;
    Rect area = RectTransformUtility::ScreenRect(RectTransform::Of(GetGameObject()));
    Input::BeginTextInput(area);
    Show();
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    // The focus is dropped before the event goes out, so a handler sees the field unfocused and a
    // nested call returns at the first line.
    Engine::Current().Ui().SetFocusedField(nullptr);
    Input::EndTextInput();
    anchor = caret;
    Show();
    onEndEditEvent.Invoke(text);
}

int InputField::CaretPosition() const {
    return Characters(std::string_view(text).substr(0, std::min(caret, text.size())));
}

int InputField::SelectionAnchor() const {
    return Characters(std::string_view(text).substr(0, std::min(anchor, text.size())));
}

std::string InputField::SelectedText() const {
    std::size_t from = std::min(caret, anchor), to = std::min(std::max(caret, anchor), text.size());
    return from < to ? text.substr(from, to - from) : std::string();
}

void InputField::SetSelection(int anchorIndex, int caretIndex) {
    anchor = ByteOf(text, std::max(0, anchorIndex));
    caret = ByteOf(text, std::max(0, caretIndex));
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (!IsFocused()) {
        ActivateInputField();
        return;
    }
    // A click inside the field being edited puts the caret at the nearest character boundary.
    Text* shown = textComponent.Get();
    Font* font = shown ? shown->UsedFont() : nullptr;
    glm::vec2 local(0.0f);
    if (!font || !RectTransformUtility::ScreenPointToLocalPointInRectangle(shown->GetRectTransform(),
                                                                           data.position, local))
        return;
    std::size_t best = 0;
    float bestDistance = INFINITY;
    // Tries every boundary, the one after the last character included, by measuring where its
    // caret would stand; at a tie the earlier one stays. ShapeAt takes the present scroll into
    // account, so a click in scrolled text matches what is shown.
    for (std::size_t at = 0;; at = Next(text, at)) {
        float distance = std::abs(ShapeAt(at, at, 1.0f).caret.Center().x - local.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = at;
        }
        if (at >= text.size()) break;
    }
    MoveCaret(best, Shift());
}

void InputField::OnDisable() {
    // Gives up the focus and text input, so neither stays with a field that is disabled.
    DeactivateInputField();
}

void InputField::OnUpdate() {
    if (!IsFocused()) return;
    // A press anywhere off the field ends the edit.
    bool pressedElsewhere = false;
    RectTransform& own = RectTransform::Of(GetGameObject());
    for (const Touch& touch : Input::Touches())
        if (touch.phase == TouchPhase::Began &&
            !RectTransformUtility::RectangleContainsScreenPoint(own, touch.position))
            pressedElsewhere = true;
    if (Input::TouchCount() == 0 && Input::GetMouseButtonDown(MouseButton::Left) &&
        !RectTransformUtility::RectangleContainsScreenPoint(own, Input::MousePosition()))
        pressedElsewhere = true;
    if (pressedElsewhere) {
        DeactivateInputField();
        return;
    }
    Edit();
}

// True on the press and then on each repeat: a key held from 0 s acts at 0, at 0.5 and about every
// 0.05 s after. One key repeats at a time, and pressing another that is asked about takes the
// repeat over.
bool InputField::KeyActs(KeyCode key) {
    double now = Now();
    if (Input::GetKeyDown(key)) {
        repeatKey = key;
        repeatAt = now + kRepeatDelay;
        return true;
    }
    if (repeatKey != key) return false;
    if (!Input::GetKey(key)) {
        repeatKey = KeyCode::None;
        return false;
    }
    if (now < repeatAt) return false;
    // After a slow frame the backlog is cut: due at 0.5 but reached at 1.0, the next repeat is due
    // at 0.95, not 0.55, so a stall doesn't turn into a burst of about ten.
    repeatAt = std::max(repeatAt + kRepeatPeriod, now - kRepeatPeriod);
    return true;
}

void InputField::Edit() {
    std::string before = text;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        // What was typed in the same frame as the key still counts.
        Insert(Input::InputString());
        // The change is reported before the edit ends, so onValueChangedEvent comes ahead of
        // onEndEditEvent.
        if (text != before) Changed();
        DeactivateInputField();
        return;
    }
    Insert(Input::InputString());
    if (Control() && Input::GetKeyDown(KeyCode::A)) {
        anchor = 0;
        caret = text.size();
    }
    if (Control()) CopyAndPaste();
    if (KeyActs(KeyCode::Backspace)) {
        // With nothing selected, the character before the caret is selected first, so one deletion
        // path serves both cases; at offset 0 the range is empty and nothing goes.
        if (!HasSelection()) anchor = Previous(text, caret);
        DeleteSelection();
    }
    if (KeyActs(KeyCode::Delete)) {
        if (!HasSelection()) anchor = Next(text, caret);
        DeleteSelection();
    }
    bool extend = Shift();
    if (KeyActs(KeyCode::LeftArrow)) {
        // With a selection and no Shift, the arrow collapses it to its left edge rather than
        // stepping: caret 5, anchor 2 goes to 2.
        std::size_t to = HasSelection() && !extend ? std::min(caret, anchor) : Previous(text, caret);
        MoveCaret(to, extend);
    }
    if (KeyActs(KeyCode::RightArrow)) {
        std::size_t to = HasSelection() && !extend ? std::max(caret, anchor) : Next(text, caret);
        MoveCaret(to, extend);
    }
    if (Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::UpArrow)) MoveCaret(0, extend);
    if (Input::GetKeyDown(KeyCode::End) || Input::GetKeyDown(KeyCode::DownArrow))
        MoveCaret(text.size(), extend);
    // One comparison covers the whole frame, so several edits raise one event and edits that
    // cancel out raise none.
    if (text != before) Changed();
}

void InputField::CopyAndPaste() {
    if ((Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::X)) && HasSelection()) {
        engine::Clipboard::Current().SetText(SelectedText());
        if (Input::GetKeyDown(KeyCode::X)) DeleteSelection();
    }
    if (KeyActs(KeyCode::V)) {
        Insert(engine::Clipboard::Current().GetText());
        focusedAt = Now();
    }
}

void InputField::Insert(const std::string& typed) {
    std::string kept = Printable(typed);
    // Must return before the selection is deleted: Edit calls this on each focused frame, and
    // without typed text a selection would otherwise vanish at once.
    if (kept.empty()) return;
    DeleteSelection();
    if (characterLimit > 0) {
        // Room is counted after the selection is gone, so replaced characters free their places.
        // With a limit of 5, "ell" selected in "hello" and "abcd" pasted, "ho" leaves room for 3
        // and the text becomes "habco".
        int room = characterLimit - Characters(text);
        if (room <= 0) return;
        kept = FirstCharacters(kept, room);
    }
    text.insert(caret, kept);
    caret += kept.size();
    anchor = caret;
}

void InputField::DeleteSelection() {
    std::size_t from = std::min(caret, anchor), to = std::min(std::max(caret, anchor), text.size());
    if (from < to) text.erase(from, to - from);
    caret = anchor = from;
}

void InputField::MoveCaret(std::size_t to, bool extend) {
    caret = std::min(to, text.size());
    if (!extend) anchor = caret;
    // The caret shows lit the moment it moves.
    focusedAt = Now();
}

void InputField::Changed() {
    // The shown text is updated first, so a handler finds it current.
    Show();
    onValueChangedEvent.Invoke(text);
}

void InputField::Show() {
    if (Text* shown = textComponent.Get()) shown->text = text;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

void InputField::OnLateUpdate() {
    Show();
    // The selection is drawn under the text by a sibling placed just before it, over the same
    // rectangle; the caret over the text by a child of it. Both are made once there is a text.
    Text* shown = textComponent.Get();
    if (!shown) return;
    ScrollToCaret();
    RectTransform& textRect = shown->GetRectTransform();
    if (!caretGraphic.Get()) {
        GameObject* object = GameObject::Create("Caret", &shown->GetTransform());
        RectTransform::Of(*object).SetAnchorsAndOffsets({0.0f, 0.0f}, {1.0f, 1.0f});
        auto* drawn = object->AddComponent<InputFieldCaret>();
        drawn->field = this;
        drawn->raycastTarget = false;
        caretGraphic = drawn;
    }
    if (!selectionGraphic.Get()) {
        GameObject* object = GameObject::Create("Selection", shown->GetTransform().Parent());
        object->GetTransform().SetSiblingIndex(shown->GetTransform().SiblingIndex());
        auto* drawn = object->AddComponent<InputFieldCaret>();
        drawn->field = this;
        drawn->drawsSelection = true;
        drawn->raycastTarget = false;
        selectionGraphic = drawn;
    }
    RectTransform& selectionRect = selectionGraphic->GetRectTransform();
    selectionRect.SetAnchorMin(textRect.AnchorMin());
    selectionRect.SetAnchorMax(textRect.AnchorMax());
    selectionRect.SetPivot(textRect.Pivot());
    selectionRect.SetSizeDelta(textRect.SizeDelta());
    selectionRect.SetAnchoredPosition(textRect.AnchoredPosition());
}

void InputField::ScrollToCaret() {
    Text* shown = textComponent.Get();
    // The scroll works on one line clipped to the rectangle, so both settings are forced here,
    // over what the text was given.
    shown->wrap = false;
    shown->clipToRect = true;
    RectTransform& textRect = shown->GetRectTransform();
    const Rect area = textRect.Rect();
    const float pixelsPerUnit =
        area.width > 0.0f ? RectTransformUtility::ScreenRect(textRect).width / area.width : 0.0f;
    // Where the caret and the line's ends stand unscrolled; ShapeAt counts the present scroll.
    CaretShape atCaret = ShapeAt(caret, caret, pixelsPerUnit);
    CaretShape line = ShapeAt(text.size(), 0, pixelsPerUnit);
    // A line that fits, or a field without the focus, goes back to its unscrolled place.
    if (pixelsPerUnit <= 0.0f || !IsFocused() || line.selection.width <= area.width) {
        scroll = 0.0f;
    } else {
        const float caretX = atCaret.caret.Center().x + scroll;
        const float left = line.selection.XMin() + scroll, right = line.selection.XMax() + scroll;
        const float half = atCaret.caret.width * 0.5f;
        // Keeps the whole caret inside: with an area of 0..100 and a 2 wide caret at 150, scroll
        // must lie in 51..149, so 0 becomes 51 and 80 stays.
        scroll = std::clamp(scroll, caretX + half - area.XMax(), caretX - half - area.XMin());
        // Keeps the line filling the rectangle: when a deletion shortens a left-aligned line to
        // 120 in that area, scroll may be at most 20. The bounds can't cross, as the line is wider
        // than the area here.
        scroll = std::clamp(scroll, left - area.XMin(), right - area.XMax());
    }
    shown->scrollOffset = scroll;
}

InputField::CaretShape InputField::ShapeFor(float pixelsPerUnit) const {
    CaretShape shape = ShapeAt(caret, anchor, pixelsPerUnit);
    // What lies scrolled out of the rectangle is not drawn, selected or not.
    if (Text* shown = textComponent.Get(); shown && shape.selection.width > 0.0f) {
        const Rect area = shown->GetRectTransform().Rect();
        const float from = std::max(shape.selection.XMin(), area.XMin());
        const float to = std::min(shape.selection.XMax(), area.XMax());
        shape.selection.x = from;
        shape.selection.width = std::max(0.0f, to - from);
    }
    return shape;
}

InputField::CaretShape InputField::ShapeAt(std::size_t caretAt, std::size_t anchorAt,
                                           float pixelsPerUnit) const {
    CaretShape shape;
    Text* shown = textComponent.Get();
    Font* font = shown ? shown->UsedFont() : nullptr;
    if (!font || pixelsPerUnit <= 0.0f) return shape;
    Rect area = shown->GetRectTransform().Rect();
    float size = shown->fontSize;
    TextLayoutOptions options;
    // Measured at the size in screen pixels, then scaled back to canvas units: font size 20 at 2
    // pixels per unit is measured at 40, and 90 pixels become 45 units.
    options.fontSize = size * pixelsPerUnit;
    float unit = 1.0f / pixelsPerUnit;
    auto widthOf = [&](std::size_t bytes) {
        return bytes == 0 ? 0.0f : font->Measure(std::string_view(text).substr(0, bytes), options).x * unit;
    };
    float full = widthOf(text.size());
    float left = (shown->alignment == TextAlignment::Left     ? area.XMin()
                  : shown->alignment == TextAlignment::Center ? area.Center().x - full * 0.5f
                                                              : area.XMax() - full) -
                 scroll;
    float lineHeight = font->LineHeight(options.fontSize) * shown->lineSpacing * unit;
    float top = shown->verticalAlignment == VerticalAlignment::Top      ? area.YMax()
                : shown->verticalAlignment == VerticalAlignment::Middle ? area.Center().y + lineHeight * 0.5f
                                                                        : area.YMin() + lineHeight;
    // caretWidth is in screen pixels, so the caret keeps its thickness at any canvas scale.
    float width = caretWidth * unit;
    float caretX = left + widthOf(std::min(caretAt, text.size()));
    shape.caret = {caretX - width * 0.5f, top - lineHeight, width, lineHeight};
    if (caretAt != anchorAt) {
        float a = left + widthOf(std::min(std::min(caretAt, anchorAt), text.size()));
        float b = left + widthOf(std::min(std::max(caretAt, anchorAt), text.size()));
        shape.selection = {a, top - lineHeight, b - a, lineHeight};
    } else {
        shape.selection = {caretX, top - lineHeight, 0.0f, lineHeight};
    }
    double since = Now() - focusedAt;
    // Lit for the first half of each cycle: at a rate of 1, from 0 to 0.5 s after focusedAt; a
    // rate of 0 or less keeps it lit.
    shape.caretVisible =
        IsFocused() && (caretBlinkRate <= 0.0f || std::fmod(since * caretBlinkRate, 1.0) < 0.5);
    return shape;
}

void InputFieldCaret::Populate(UiDrawList& list) {
    InputField* owner = field.Get();
    if (!owner || !owner->IsFocused()) return;
    // The list's own scale is passed on, so the text is measured at the size being drawn.
    InputField::CaretShape shape = owner->ShapeFor(list.PixelsPerUnit());
    bool show = drawsSelection ? shape.selection.width > 0.0f : shape.caretVisible;
    if (!show) return;
    Color tint = drawsSelection ? owner->selectionColor : owner->caretColor;
    tint.a *= list.GroupAlpha();
    list.AddRect(drawsSelection ? shape.selection : shape.caret, {0.0f, 0.0f, 1.0f, 1.0f}, tint, nullptr);
}

}  // namespace engine
