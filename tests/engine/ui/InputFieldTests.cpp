/*
 * Checks a one-line text field from the first tap to the end of an edit: typing, caret and
 * selection, the character limit, key repeat, scrolling, the clipboard, and loading from data with
 * its hooks. The fixture puts one field on a canvas and records what the change and end-edit
 * events tell. Tests feed taps, keys and typed text and then run frames, since the field takes up
 * input only when a frame runs. Key presses and typed text are fed separately, so a key alone
 * types nothing. Caret and selection positions are counted in characters, while the shapes drawn
 * for them are measured from the field's centre.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::InputField;
using engine::KeyCode;
using Strings = std::vector<std::string>;

// The field covers x 20 to 180 and y 35 to 65, so a tap here lands in its middle.
constexpr glm::vec2 kCentre{100.0f, 50.0f};  // pixels; the field is 160 x 30

// A field across the middle of the 200 x 100 screen, its text and placeholder filling it, and the
// texts its hooks were told.
class InputFieldTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>()->dragThreshold = 10.0f;
        canvas = &ui_test::AddCanvas("Canvas");
        ui_test::Layout box;
        // With both anchors in the lower left corner, the anchored position is the field's centre
        // in screen pixels.
        box.anchorMin = box.anchorMax = {0.0f, 0.0f};
        box.sizeDelta = {160.0f, 30.0f};
        box.anchoredPosition = kCentre;
        auto& background = ui_test::AddImage(canvas->GetGameObject(), "Field", box, engine::Color::White);
        field = background.GetGameObject().AddComponent<InputField>();
        field->textComponent = &AddLabel(background.GetGameObject(), "Text");
        hint = &AddLabel(background.GetGameObject(), "Placeholder");
        hint->text = "Your name";
        field->placeholder = hint;
        // Both hooks write into the fixture's lists, so a test can check the order and number of
        // calls as well as the texts.
        field->onValueChangedEvent.AddListener([this](const std::string& text) { changes.push_back(text); });
        field->onEndEditEvent.AddListener([this](const std::string& text) { ends.push_back(text); });
        Frame();
    }

    engine::Text& AddLabel(engine::GameObject& parent, const std::string& name) {
        ui_test::Layout fill;
        // Anchors in opposite corners with no extra size make the label exactly as large as its
        // parent, so the text's left edge is the field's left edge.
        fill.anchorMin = {0.0f, 0.0f};
        fill.anchorMax = {1.0f, 1.0f};
        fill.sizeDelta = {0.0f, 0.0f};
        auto* label = ui_test::AddElement(parent, name, fill).GetGameObject().AddComponent<engine::Text>();
        label->fontSize = 20.0f;
        label->wrap = false;
        // The labels lie over the field's image. If they took part in hit testing, a tap could
        // land on them and not on the field.
        label->raycastTarget = false;
        return *label;
    }

    // The length of the frame can be chosen, because key repeat depends on the time that passes
    // and not on the number of frames.
    void Frame(double seconds = 1.0 / 60.0) {
        InputFeed::NextFrame();
        Frames(1, seconds);
    }

    // The touch begins and ends in separate frames, so two frames have run by the time this
    // returns.
    void Tap(const glm::vec2& at) {
        InputFeed::BeginTouch(0, at);
        Frame();
        InputFeed::EndTouch(0);
        Frame();
    }

    // Presses the keys together for one frame, with the typed text, then lets go.
    void Keys(const std::vector<KeyCode>& keys, const std::string& typed = "") {
        // The keys and the text go in before the same frame. With no keys, this only types, which
        // is how tests enter plain text.
        for (KeyCode key : keys) InputFeed::PressKey(key);
        if (!typed.empty()) InputFeed::TypeText(typed);
        Frame();
        for (KeyCode key : keys) InputFeed::ReleaseKey(key);
        Frame();
    }

    engine::Canvas* canvas = nullptr;
    InputField* field = nullptr;
    engine::Text* hint = nullptr;
    Strings changes, ends;
};

TEST_F(InputFieldTest, AClickStartsAnEditTypingTellsEachChangeAndReturnEndsItWithTheText) {
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(hint->Enabled()) << "an empty field shows its placeholder";
    // This text must be dropped and not kept for later: the edit that follows ends up with "Ada"
    // alone.
    InputFeed::TypeText("ignored");
    Frame();
    EXPECT_EQ(field->text, "") << "nothing is typed into a field that is not being edited";

    Tap(kCentre);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(), field);
    EXPECT_TRUE(Input::TextInputRequested()) << "the system's text input is asked for";

    // Fed as two pieces in two frames, which gives two changes. The two letters of the first piece
    // are told as one change and not one each.
    InputFeed::TypeText("Ad");
    Frame();
    InputFeed::TypeText("a");
    Frame();
    EXPECT_EQ(field->text, "Ada");
    EXPECT_EQ(field->textComponent->text, "Ada");
    EXPECT_FALSE(hint->Enabled());
    EXPECT_EQ(changes, (Strings{"Ad", "Ada"}));
    EXPECT_TRUE(ends.empty());

    // Return ends the edit and is not typed, so the text and the list of changes stay as they
    // were.
    Keys({KeyCode::Return});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    EXPECT_EQ(ends, Strings{"Ada"});
    EXPECT_EQ(changes.size(), 2u) << "ending the edit changes nothing";

    // Each way out of an edit tells the end once.
    struct Exit {
        const char* label;
        std::function<void()> leave;
    };
    const Exit exits[] = {
        {"keypad enter", [&] { Keys({KeyCode::KeypadEnter}); }},
        {"escape", [&] { Keys({KeyCode::Escape}); }},
        {"a tap elsewhere", [&] { Tap({5.0f, 5.0f}); }},
        {"code", [&] { field->DeactivateInputField(); }},
        {"disabling the field",
         [&] {
             // The end has to be told when the field is switched off. It is switched on again so
             // that the checks after this see a working field.
             field->SetEnabled(false);
             field->SetEnabled(true);
         }},
    };
    for (const auto& exit : exits) {
        SCOPED_TRACE(exit.label);
        // Earlier ends are dropped so that each way out is counted alone. The text is never
        // touched, so each of them tells "Ada" again.
        ends.clear();
        Tap(kCentre);
        ASSERT_TRUE(field->IsFocused());
        exit.leave();
        EXPECT_FALSE(field->IsFocused());
        EXPECT_EQ(ends, Strings{"Ada"});
        // One more frame would bring to light an end that is told a second time, late.
        Frame();
        EXPECT_EQ(ends.size(), 1u);
    }
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretSelectAndDelete) {
    using K = KeyCode;
    struct Press {
        // Keys held together in one frame. Typed text may come without keys, as in the step that
        // types "X".
        std::vector<KeyCode> keys;
        std::string typed;
    };
    struct Case {
        const char* label;
        std::string start;
        std::vector<Press> presses;
        std::string text;
        // Counted in characters from the start. While something is selected, this is the end that
        // moves: shift and left twice in "hello" gives 3, with "lo" selected.
        int caret;
        std::string selected;
    };
    // Each edit starts with the caret at the end. Two steps left in "hello" put it at 3, and
    // typing "X" there gives "helXlo" with the caret at 4. Left on a selection goes to the
    // selection's start, 3, and not one further to 2. The tab, line break and delete character in
    // the typed text are dropped, so only "ab" is added and the caret stands at 7.
    const Case cases[] = {
        {"backspace", "hello", {{{K::Backspace}, ""}}, "hell", 4, ""},
        {"typing at a moved caret",
         "hello",
         {{{K::LeftArrow}, ""}, {{K::LeftArrow}, ""}, {{}, "X"}},
         "helXlo",
         4,
         ""},
        {"shift and left select",
         "hello",
         {{{K::LeftShift, K::LeftArrow}, ""}, {{K::LeftShift, K::LeftArrow}, ""}},
         "hello",
         3,
         "lo"},
        {"backspace removes the selection",
         "hello",
         {{{K::RightShift, K::LeftArrow}, ""}, {{K::RightShift, K::LeftArrow}, ""}, {{K::Backspace}, ""}},
         "hel",
         3,
         ""},
        {"left collapses a selection to its start",
         "hello",
         {{{K::LeftShift, K::LeftArrow}, ""}, {{K::LeftShift, K::LeftArrow}, ""}, {{K::LeftArrow}, ""}},
         "hello",
         3,
         ""},
        {"home then delete", "hello", {{{K::Home}, ""}, {{K::Delete}, ""}}, "ello", 0, ""},
        {"shift and home select to the start", "hello", {{{K::LeftShift, K::Home}, ""}}, "hello", 0, "hello"},
        {"control and A then typing replaces everything",
         "hello",
         {{{K::LeftControl, K::A}, ""}, {{}, "hi"}},
         "hi",
         2,
         ""},
        {"delete at the end does nothing", "hello", {{{K::Delete}, ""}}, "hello", 5, ""},
        {"backspace at the start does nothing",
         "hello",
         {{{K::Home}, ""}, {{K::Backspace}, ""}},
         "hello",
         0,
         ""},
        {"control characters are not typed", "hello", {{{}, "a\tb\n\x7f"}}, "helloab", 7, ""},
        // Two-byte characters go as one.
        {"characters, not bytes",
         "a\xc3\xb1"
         "b",
         {{{K::LeftArrow}, ""}, {{K::Backspace}, ""}},
         "ab",
         1,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Sets the text without telling the hooks; the edit is then started by code, so no tap
        // position has a say in where the caret begins.
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        for (const auto& press : c.presses) Keys(press.keys, press.typed);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->CaretPosition(), c.caret);
        EXPECT_EQ(field->SelectedText(), c.selected);
        // Ends the edit, so that no caret or selection is carried over into the next case.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, TheCharacterLimitCutsTypedAndSetText) {
    field->characterLimit = 5;
    // The text is cut before the hook is called, so the listener hears "abcde" and never the
    // longer text.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text, "abcde");
    EXPECT_EQ(changes, Strings{"abcde"});

    field->SetText("ab");
    field->ActivateInputField();
    // Two characters are there and five are typed, so only "cde" fits. The part that fits goes in;
    // the whole input is not refused.
    Keys({}, "cdefg");
    EXPECT_EQ(field->text, "abcde");
    // Nothing changes here, so the hook must stay silent, and the list below has three entries and
    // not four.
    Keys({}, "x");
    EXPECT_EQ(field->text, "abcde") << "a full field takes nothing more";
    EXPECT_EQ(changes, (Strings{"abcde", "ab", "abcde"}));

    // A selection typed over makes room first; the limit counts characters.
    field->SetSelection(1, 3);
    Keys({}, "\xc3\xb1\xc3\xb1\xc3\xb1");
    // The result has five characters but seven bytes, so a limit counted in bytes would fail here.
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(field->text,
              "a\xc3\xb1\xc3\xb1"
              "de");
}

TEST_F(InputFieldTest, AHeldBackspaceRepeatsAfterHalfASecond) {
    field->SetTextWithoutNotify(std::string(20, 'x'));
    field->ActivateInputField();
    // Held down without a release, since Keys would let go after one frame.
    InputFeed::PressKey(KeyCode::Backspace);
    // Frames of 1/8 s: the press deletes one; repeats come at 0.5 s and then at most one a frame.
    Frame(0.125);
    EXPECT_EQ(field->text.size(), 19u);
    // These bring the time since the first deletion to 0.375 s, still short of the half second.
    for (int i = 0; i < 3; ++i) Frame(0.125);
    EXPECT_EQ(field->text.size(), 19u) << "no repeat before half a second";
    // The first of these reaches 0.5 s and each of the five deletes one character, from 19 down to
    // 14.
    for (int i = 0; i < 5; ++i) Frame(0.125);
    EXPECT_EQ(field->text.size(), 14u);
    InputFeed::ReleaseKey(KeyCode::Backspace);
    // Another half second without the key, long enough to show a repeat that had not been stopped.
    for (int i = 0; i < 4; ++i) Frame(0.125);
    EXPECT_EQ(field->text.size(), 14u);
}

TEST_F(InputFieldTest, AClickInsideTheEditPlacesTheCaretAndTheCaretIsDrawnThere) {
    field->SetTextWithoutNotify("mmmm");
    Tap(kCentre);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(field->CaretPosition(), 4) << "an edit starts at the end";
    // One pixel inside the field's left edge at x 20. The edit is already on, so this tap moves
    // the caret, where the first tap only started the edit.
    Tap({kCentre.x - 79.0f, kCentre.y});
    EXPECT_EQ(field->CaretPosition(), 0) << "at the left edge";

    auto atStart = field->ShapeFor(1.0f);
    // An empty selection just places the caret, here after the last letter.
    field->SetSelection(4, 4);
    auto atEnd = field->ShapeFor(1.0f);
    EXPECT_NEAR(atStart.caret.Center().x, -80.0f, 0.5f) << "the text's left edge";
    EXPECT_GT(atEnd.caret.Center().x, atStart.caret.Center().x + 30.0f) << "four wide letters later";
    // The shape is measured from the field's centre, so adding the centre's x gives screen pixels.
    // The tap lands 2 pixels left of the last boundary and should still choose it.
    Tap({atEnd.caret.Center().x + kCentre.x - 2.0f, kCentre.y});
    EXPECT_EQ(field->CaretPosition(), 4) << "a click near a boundary takes it";

    field->SetSelection(0, 4);
    auto selected = field->ShapeFor(1.0f);
    // The selection's sides should meet the caret's position at each of its ends, so the two
    // cannot drift apart.
    EXPECT_NEAR(selected.selection.XMin(), atStart.caret.Center().x, 0.01f);
    EXPECT_NEAR(selected.selection.XMax(), atEnd.caret.Center().x, 0.01f);
}

TEST_F(InputFieldTest, ALongLineIsCutAtTheFieldAndScrollsToKeepTheCaretInView) {
    // The field spans 20 to 180 pixels across; its text component fills it.
    auto glyphsSpan = [&] {
        // Returns the leftmost and rightmost x of the textured quads, which are the glyphs, in
        // screen pixels. The range starts inverted, so the first corner sets both ends.
        engine::UiDrawList list;
        canvas->BuildDrawList(list);
        glm::vec2 span(1e9f, -1e9f);
        for (const auto& quad : list.Quads()) {
            if (!quad.texture) continue;  // the field's own face, the caret and the selection
            for (const auto& corner : quad.corners)
                span = {std::min(span.x, corner.x), std::max(span.y, corner.x)};
        }
        return span;
    };
    // Measured from the field's centre, so -80 is the left edge and 80 the right, the same places
    // as 20 and 180 in glyphsSpan.
    auto caretX = [&] { return field->ShapeFor(1.0f).caret.Center().x; };
    Tap(kCentre);
    InputFeed::TypeText("Ada");
    Frame();
    EXPECT_EQ(field->ScrollOffset(), 0.0f) << "a short line does not scroll";

    InputFeed::TypeText(" Lovelace wrote the first program for an engine that computes");
    Frame();
    EXPECT_GT(field->ScrollOffset(), 0.0f) << "the line runs past the field";
    glm::vec2 span = glyphsSpan();
    // Both edges are checked on what is drawn, so glyphs that run past the field have to be cut
    // and not merely moved.
    EXPECT_GE(span.x, 20.0f - 0.01f);
    EXPECT_LE(span.y, 180.0f + 0.01f);
    EXPECT_GT(span.y, 170.0f) << "the line reaches the right edge, cut there";
    EXPECT_LE(caretX(), 80.0f + 0.01f) << "the caret at the end stays inside";
    EXPECT_GT(caretX(), 70.0f);

    Keys({KeyCode::Home});
    EXPECT_EQ(field->ScrollOffset(), 0.0f) << "back at the start";
    EXPECT_NEAR(caretX(), -80.0f, 0.5f);
    // Five characters from the start are still well inside the field, so the caret moves and the
    // line does not.
    for (int i = 0; i < 5; ++i) Keys({KeyCode::RightArrow});
    EXPECT_EQ(field->ScrollOffset(), 0.0f) << "the caret is still in view, nothing moves";
    Keys({KeyCode::End});
    // Kept to be compared exactly below: one step left from the end is still in view, so the
    // offset must not change at all.
    const float atEnd = field->ScrollOffset();
    Keys({KeyCode::LeftArrow});
    EXPECT_EQ(field->ScrollOffset(), atEnd) << "moving back inside the view keeps it";

    Keys({KeyCode::Return});
    EXPECT_EQ(field->ScrollOffset(), 0.0f) << "an ended edit shows the start again";
    span = glyphsSpan();
    // The tolerance of 2 pixels leaves room for the gap a glyph may have before its ink.
    EXPECT_NEAR(span.x, 20.0f, 2.0f);
    EXPECT_LE(span.y, 180.0f + 0.01f);
}

TEST_F(InputFieldTest, ControlCXAndVCopyCutAndPasteThroughThePlatformClipboard) {
    auto owned = std::make_unique<engine::MemoryClipboard>();
    // The plain pointer is taken before ownership moves to the clipboard. It stays good only as
    // long as no other clipboard is set.
    engine::MemoryClipboard* clipboard = owned.get();
    engine::Clipboard::Set(std::move(owned));
    field->SetTextWithoutNotify("Ada Lovelace");
    Tap(kCentre);
    // Starts the list afresh, so that it holds only what the clipboard keys bring about.
    changes.clear();

    Keys({KeyCode::LeftControl, KeyCode::C});
    EXPECT_EQ(clipboard->Text(), "") << "nothing selected, nothing copied";
    field->SetSelection(0, 3);
    Keys({KeyCode::LeftControl, KeyCode::C});
    EXPECT_EQ(clipboard->Text(), "Ada");
    EXPECT_EQ(field->text, "Ada Lovelace");
    // Selects the nine characters of " Lovelace", the space included, so cutting leaves "Ada".
    field->SetSelection(3, 12);
    Keys({KeyCode::RightControl, KeyCode::X});
    EXPECT_EQ(clipboard->Text(), " Lovelace");
    EXPECT_EQ(field->text, "Ada");

    Keys({KeyCode::Home});
    // Pasted at the start, so nine characters go in before "Ada" and the caret stops between the
    // two.
    Keys({KeyCode::LeftControl, KeyCode::V});
    EXPECT_EQ(field->text, " LovelaceAda");
    EXPECT_EQ(field->CaretPosition(), 9) << "the caret ends after what was put in";
    // The cut and the paste each tell one change. The two copies tell none.
    EXPECT_EQ(changes, (Strings{"Ada", " LovelaceAda"}));

    clipboard->SetText("x\ny\tz");
    // The caret stood at 9 after the last paste, so it has to go to the end first.
    Keys({KeyCode::End});
    Keys({KeyCode::LeftControl, KeyCode::V});
    EXPECT_EQ(field->text, " LovelaceAdaxyz") << "line breaks and tabs do not go into one line";
    // The text is 15 characters long by now, so a limit of 17 leaves room for just "xy" of the
    // next paste.
    field->characterLimit = 17;
    Keys({KeyCode::LeftControl, KeyCode::V});
    EXPECT_EQ(field->text, " LovelaceAdaxyzxy") << "the limit cuts a paste";
    // No text is fed along with the key, so this shows that the paste depends on control being
    // held.
    Keys({KeyCode::V});
    EXPECT_EQ(field->text, " LovelaceAdaxyzxy") << "V alone pastes nothing";
}

TEST_F(InputFieldTest, ARefusedFieldTakesNoEditAndTypingDoesNotWalkTheJoystick) {
    // Only the field's own flag is changed, and it is set back below so that the second half can
    // start an edit.
    field->interactable = false;
    Tap(kCentre);
    EXPECT_FALSE(field->IsFocused());
    field->interactable = true;

    ui_test::Layout corner;
    auto& stick = ui_test::AddImage(canvas->GetGameObject(), "Joystick", corner, engine::Color::White);
    auto* joystick = stick.GetGameObject().AddComponent<engine::Joystick>();
    field->ActivateInputField();
    // A real press of W brings both a key and a text, so both are fed. The key is left down on
    // purpose, for the last check.
    InputFeed::PressKey(KeyCode::W);
    InputFeed::TypeText("w");
    Frame();
    EXPECT_EQ(field->text, "w");
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    // W is still held and no frame runs before the next check, so the joystick must answer from
    // the keys and the edit as they are at that moment.
    field->DeactivateInputField();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f, 1.0f));
}

// The names scenes use: a joystick and a field read from data, the field's end-edit hook calling an
// operation with the text.
TEST_F(InputFieldTest, AJoystickAndAFieldReadFromDataWithTheirHooks) {
    // The document names its components by type, so the types have to be there before it is read,
    // and they are kept to the end of the test.
    ui_test::InstalledUiTypes types;
    // Starts before the document is read, so that errors from reading it are caught as well as
    // those from making the objects.
    engine::LogCapture log;
    // Numbers such as handle 21, textComponent 41 and target 61 are ids of components that come
    // later in the document, so links to things not yet read have to work. The "dynamic" argument
    // makes the hook pass on the text it was told and not a fixed one.
    auto source = engine::Template::FromDocument(engine::Json::parse(R"({"root": {"id": 1, "name": "Hud",
        "components": [{"type": "Canvas", "id": 2}],
        "children": [
          {"id": 10, "name": "Stick", "components": [
             {"type": "RectTransform", "id": 11, "sizeDelta": [80, 80]},
             {"type": "Image", "id": 12},
             {"type": "Joystick", "id": 13, "handle": 21, "handleRange": 0.5, "deadZone": 0.2,
              "axisOptions": "Horizontal", "keyboardInput": false, "gamepadInput": true,
              "gamepadDeadZone": 0.1}],
           "children": [{"id": 20, "name": "Knob", "components": [{"type": "RectTransform", "id": 21}]}]},
          {"id": 30, "name": "Name", "components": [
             {"type": "RectTransform", "id": 31, "sizeDelta": [160, 30]},
             {"type": "InputField", "id": 32, "textComponent": 41, "placeholder": 51, "text": "Ada",
              "characterLimit": 8, "interactable": true, "caretColor": "#FF0000", "caretBlinkRate": 0,
              "onEndEditEvent": [{"target": 61, "operation": "SetText", "argument": "dynamic"}]}],
           "children": [{"id": 40, "name": "Text", "components": [{"type": "Text", "id": 41}]},
                        {"id": 50, "name": "Placeholder", "components": [{"type": "Text", "id": 51}]}]},
          {"id": 60, "name": "Echo", "components": [{"type": "Text", "id": 61}]}]}})"),
                                                 "hud test");
    ASSERT_NE(source, nullptr);
    engine::GameObject* hud = engine::Instantiate(*source);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty())
        << log.Messages(engine::LogLevel::Error).front();

    // Children are found by their place in the document: the stick is 0, the field 1 and the echo
    // 2.
    auto* joystick = hud->GetTransform().GetChild(0)->Owner().GetComponent<engine::Joystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->DeadZone(), 0.2f);
    EXPECT_EQ(joystick->axisOptions, engine::JoystickAxes::Horizontal);
    EXPECT_FALSE(joystick->keyboardInput);
    // The y part is dropped because the axis is horizontal. The x part is past the dead zone of
    // 0.2 and comes through as 0.6, not rescaled.
    joystick->Hold({0.6f, 0.6f});
    Frame();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.6f, 0.0f));
    // The stick is 80 wide, so its radius is 40. With a handle range of 0.5, the handle moves 0.6
    // * 0.5 * 40 = 12.
    EXPECT_EQ(joystick->handle->AnchoredPosition(), glm::vec2(12.0f, 0.0f))
        << "0.6 of half the 40-unit radius";

    auto* named = hud->GetTransform().GetChild(1)->Owner().GetComponent<InputField>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->characterLimit, 8);
    named->ActivateInputField();
    // "Ada" comes from the document and the limit is 8, so five more characters fit and the text
    // becomes "Adalovel".
    Keys({}, "lovelace");
    // Ends the edit, which is what calls the hook. Until then, the echo has not been told anything
    // by it.
    Keys({KeyCode::Return});
    EXPECT_EQ(named->text, "Adalovel");
    auto& echo = *hud->GetTransform().GetChild(2)->Owner().GetComponent<engine::Text>();
    EXPECT_EQ(echo.text, "Adalovel") << "the end-edit hook passed the text on";
}

}  // namespace
