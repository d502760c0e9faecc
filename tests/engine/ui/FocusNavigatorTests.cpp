/*
 * Checks how keyboard and gamepad focus moves between buttons, first as plain geometry and then in
 * a running scene. The geometric tests hand rectangles to the focus functions and compare the
 * index they return. The scene tests feed pad, key, stick and mouse input, run frames, and then
 * look at the focused object, the frame drawn round it, and the clicks, panel closings and drags
 * that result. Input has to be followed by a frame before its effect can be read, which the
 * fixture's helpers see to.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPanel.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::FocusNavigator;
using engine::GameObject;
using engine::GamepadButton;
using engine::InputFeed;
using engine::KeyCode;
using engine::Rect;

// The id the pad is connected under in SetUp. Presses and axis values have to name the same id.
constexpr int kPad = 5;

TEST(FocusStepTest, APushGoesToTheNearestTargetThatWayFollowingRowsAndColumns) {
    // A 3 x 3 grid of 20 x 20 cells, 30 pixels apart, numbered from the top left; and one wide
    // target below the grid, off its middle column.
    std::vector<Rect> grid;
    // The index is row * 3 + column and y grows upwards, so row 0 sits highest, at y 60, and index
    // 4 is the middle cell, with its centre at (40, 40).
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid.push_back(
                {30.0f * static_cast<float>(column), 60.0f - 30.0f * static_cast<float>(row), 20.0f, 20.0f});
    std::vector<Rect> withWide = grid;
    // This becomes index 9, with its centre at (65, -30). Cells 7 and 8, centred at (40, 10) and
    // (70, 10), are both 40 above it, but 25 and 5 to the side, so a push up goes to 8.
    withWide.push_back({35.0f, -40.0f, 60.0f, 20.0f});
    struct Case {
        const char* label;
        // Points at one of the two vectors above, which therefore have to outlive the table.
        const std::vector<Rect>* targets;
        int from;
        glm::vec2 direction;
        int to;
    };
    // With nothing in the pushed direction, the result is the index it started from. A start of -1
    // means no focus yet: the direction is then of no account, and the cell nearest the middle is
    // taken.
    const Case cases[] = {
        {"right along the row", &grid, 4, {1, 0}, 5},
        {"left along the row", &grid, 4, {-1, 0}, 3},
        {"up the column", &grid, 4, {0, 1}, 1},
        {"down the column", &grid, 4, {0, -1}, 7},
        {"nothing further right stays", &grid, 5, {1, 0}, 5},
        {"nothing further up stays", &grid, 0, {0, 1}, 0},
        {"from nowhere, the one nearest the middle", &grid, -1, {1, 0}, 4},
        {"down from the corner takes the wide one below", &withWide, 8, {0, -1}, 9},
        // The cell above its centre is as far ahead as the one above its left end, but less aside.
        {"up from the wide one, the cell most in line", &withWide, 9, {0, 1}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(engine::focus::Neighbour(*c.targets, c.from, c.direction), c.to);
    }
    EXPECT_EQ(engine::focus::Neighbour({}, -1, {1, 0}), -1) << "no targets, no focus";
}

TEST(FocusStepTest, TabGoesInReadingOrderAndWraps) {
    // Two rows, given out of order; the second row's cells sit a little off each other's height.
    const std::vector<Rect> targets = {
        {100, 0, 40, 20}, {0, 50, 40, 20}, {0, 2, 40, 20}, {100, 50, 40, 20}, {50, -3, 40, 20}};
    struct Case {
        int from;
        bool forward;
        int to;
    };
    // Without a focus, forward starts at the first target, 1, and back starts at the last, 0.
    // Those two are also where the order wraps: 0 forward gives 1, and 1 back gives 0.
    const Case cases[] = {{-1, true, 1}, {1, true, 3},   {3, true, 2},  {2, true, 4}, {4, true, 0},
                          {0, true, 1},  {-1, false, 0}, {1, false, 0}, {2, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.forward ? " forward" : " back"));
        EXPECT_EQ(engine::focus::InOrder(targets, c.from, c.forward), c.to);
    }
}

// Records the drag the pointer system hands it.
class DragProbe : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    // Takes the press position and not the current one, because a drag begins only after the
    // pointer has moved away from where it was pressed.
    void OnBeginDrag(engine::PointerEventData& data) override { began = data.pressPosition; }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData& data) override { ended = data.position; }
    // Starts at a point off the screen, so a callback that never came cannot pass for a real
    // position.
    glm::vec2 began{-1.0f}, ended{-1.0f};
    int drags = 0;
};

// Four buttons in a 2 x 2 grid on the 200 x 100 screen (A B over C D, each 60 x 30 pixels), a
// connected pad and the navigator; each button counts its clicks.
class FocusNavigatorTest : public ui_test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>()->dragThreshold = 10.0f;
        auto& canvas = ui_test::AddCanvas("Canvas");
        const char* names[] = {"A", "B", "C", "D"};
        const glm::vec2 centres[] = {{50, 75}, {150, 75}, {50, 25}, {150, 25}};
        for (int i = 0; i < 4; ++i) {
            ui_test::Layout box;
            // Both anchors sit in the canvas's lower left corner, so the anchored position is
            // simply the button's centre in screen pixels.
            box.anchorMin = box.anchorMax = {0.0f, 0.0f};
            box.sizeDelta = {60.0f, 30.0f};
            box.anchoredPosition = centres[i];
            auto& face = ui_test::AddImage(canvas.GetGameObject(), names[i], box, engine::Color::White);
            buttons[i] = face.GetGameObject().AddComponent<engine::Button>();
            // The index is captured by value, since the loop variable is gone by the time a click
            // comes.
            buttons[i]->onClickEvent.AddListener([this, i] { ++clicks[i]; });
        }
        panel = GameObject::Create("Panel")->AddComponent<engine::UiPanel>();
        panel->closeEvent.AddListener([this] { ++closes; });
        // The panel starts closed because an open one changes what the stick and the arrow keys
        // do.
        panel->GetGameObject().SetActive(false);
        navigator = GameObject::Create("Focus")->AddComponent<FocusNavigator>();
        InputFeed::ConnectGamepad(kPad);
        Frame();
    }

    void Frame() {
        InputFeed::NextFrame();
        Frames(1);
    }
    // Press and release fall in separate frames, so this is a full tap and two frames have passed
    // when it returns. Another button that is held meanwhile stays held.
    void Pad(GamepadButton button) {
        InputFeed::PressGamepadButton(kPad, button);
        Frame();
        InputFeed::ReleaseGamepadButton(kPad, button);
        Frame();
    }
    // The keys go down together before the frame, so a modifier such as shift is already held when
    // Tab is seen.
    void Keys(const std::vector<KeyCode>& keys) {
        for (KeyCode key : keys) InputFeed::PressKey(key);
        Frame();
        for (KeyCode key : keys) InputFeed::ReleaseKey(key);
        Frame();
    }
    // Both axes are set before the frame runs, so the navigator sees a single push. Centring the
    // stick afterwards lets the next call count as a new push. A negative y is down.
    void Stick(const glm::vec2& at) {
        InputFeed::SetGamepadAxis(kPad, engine::GamepadAxis::LeftX, at.x);
        InputFeed::SetGamepadAxis(kPad, engine::GamepadAxis::LeftY, at.y);
        Frame();
        InputFeed::SetGamepadAxis(kPad, engine::GamepadAxis::LeftX, 0.0f);
        InputFeed::SetGamepadAxis(kPad, engine::GamepadAxis::LeftY, 0.0f);
        Frame();
    }
    // Gives "none" while the frame is hidden, even if the navigator still remembers an object.
    // After a mouse move, that is how a hidden focus differs from a lost one.
    std::string FocusedName() const {
        GameObject* focused = navigator->FrameShown() ? navigator->Focused() : nullptr;
        return focused ? focused->Name() : "none";
    }

    engine::Button* buttons[4] = {};
    int clicks[4] = {};
    engine::UiPanel* panel = nullptr;
    int closes = 0;
    FocusNavigator* navigator = nullptr;
};

TEST_F(FocusNavigatorTest, ThePadTheKeysAndTheStickMoveTheFocusWhereTheyMay) {
    struct Case {
        const char* label;
        bool panelOpen;  // the stick and the arrows walk a player unless a panel is open
        std::function<void(FocusNavigatorTest&)> push;
        const char* focused;  // from A
    };
    const Case cases[] = {
        {"d-pad right", false, [](FocusNavigatorTest& t) { t.Pad(GamepadButton::DPadRight); }, "B"},
        {"d-pad down", false, [](FocusNavigatorTest& t) { t.Pad(GamepadButton::DPadDown); }, "C"},
        {"d-pad left, nothing there", false, [](FocusNavigatorTest& t) { t.Pad(GamepadButton::DPadLeft); },
         "A"},
        {"tab", false, [](FocusNavigatorTest& t) { t.Keys({KeyCode::Tab}); }, "B"},
        {"shift+tab wraps back", false,
         [](FocusNavigatorTest& t) { t.Keys({KeyCode::LeftShift, KeyCode::Tab}); }, "D"},
        {"arrow right over a panel", true, [](FocusNavigatorTest& t) { t.Keys({KeyCode::RightArrow}); }, "B"},
        {"arrow right walks instead", false, [](FocusNavigatorTest& t) { t.Keys({KeyCode::RightArrow}); },
         "A"},
        {"stick down over a panel", true, [](FocusNavigatorTest& t) { t.Stick({0.1f, -0.9f}); }, "C"},
        {"stick down walks instead", false, [](FocusNavigatorTest& t) { t.Stick({0.1f, -0.9f}); }, "A"},
        {"a nudge under the threshold", true, [](FocusNavigatorTest& t) { t.Stick({0.3f, 0.0f}); }, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one scene, so the panel and the focus are both put back before each
        // push. The assertion on A stops the test if that start does not hold.
        panel->GetGameObject().SetActive(c.panelOpen);
        navigator->Focus(&buttons[0]->GetGameObject());
        Frame();
        ASSERT_EQ(FocusedName(), "A");
        c.push(*this);
        EXPECT_EQ(FocusedName(), c.focused);
    }
}

TEST_F(FocusNavigatorTest, TheFrameIsDrawnAroundTheFocusAndStepsAsideForTheMouse) {
    EXPECT_EQ(FocusedName(), "none") << "nothing has the focus at the start";
    // Which button takes the focus is left open here; D is then chosen by hand so that the numbers
    // below are known.
    Pad(GamepadButton::DPadRight);
    ASSERT_NE(FocusedName(), "none") << "the first push shows the focus";
    navigator->Focus(&buttons[3]->GetGameObject());
    Frame();
    const Rect frame = navigator->FrameRect();
    // D is 60 wide round x 150, so its left edge is at 120. The frame lies outside the button by
    // its own width on each side.
    EXPECT_NEAR(frame.x, 120.0f - navigator->frameWidth, 0.01f);
    EXPECT_NEAR(frame.width, 60.0f + 2.0f * navigator->frameWidth, 0.01f);

    // The frame's own canvas draws, over everything, a light band round D edged in dark lines
    // outside and inside it.
    auto* frameCanvas = GameObject::Find("Focus Frame")->GetComponent<engine::Canvas>();
    engine::UiDrawList list;
    frameCanvas->BuildDrawList(list);
    // Three bands of four sides each: the light one and the dark lines outside and inside it. The
    // light quads are counted on their own below.
    ASSERT_EQ(list.Quads().size(), 12u);
    // These start the wrong way round, so that the first corner replaces both.
    glm::vec2 low(1e9f), high(-1e9f);
    int light = 0;
    for (const auto& quad : list.Quads()) {
        // A comparison adds 1 when it is true, so this counts the quads in the frame's colour.
        light += quad.color == navigator->frameColor;
        for (const auto& corner : quad.corners) {
            low = glm::min(low, glm::vec2(corner));
            high = glm::max(high, glm::vec2(corner));
        }
    }
    EXPECT_EQ(light, 4);
    EXPECT_NEAR(low.x, frame.XMin() - navigator->outlineWidth, 0.01f);
    EXPECT_NEAR(high.y, frame.YMax() + navigator->outlineWidth, 0.01f);
    EXPECT_EQ(list.Quads().back().color, navigator->frameColor) << "the band is drawn last, over its lines";

    InputFeed::SetMouse({10.0f, 10.0f});
    Frame();
    // A second position in a later frame makes this a real movement, and not just the mouse
    // appearing somewhere.
    InputFeed::SetMouse({12.0f, 14.0f});
    Frame();
    EXPECT_EQ(FocusedName(), "none") << "the mouse has the say";
    // The list is used again, so the first build's quads have to go before it can be checked for
    // being empty.
    list.Clear();
    frameCanvas->BuildDrawList(list);
    EXPECT_TRUE(list.Empty());
    // C lies to the left of D, but a push while the frame is hidden only brings it back, so the
    // focus is still on D.
    Pad(GamepadButton::DPadLeft);
    EXPECT_EQ(FocusedName(), "D") << "the next push shows it where it was";
}

TEST_F(FocusNavigatorTest, ConfirmClicksTheFocusedButtonAndBackClosesTheTopPanel) {
    navigator->Focus(&buttons[1]->GetGameObject());
    Frame();
    Pad(GamepadButton::South);
    // Runs one more frame, so that the click can reach the button before the count is read.
    Frame();
    EXPECT_EQ(clicks[1], 1) << "south clicks B";
    Keys({KeyCode::Return});
    Frame();
    EXPECT_EQ(clicks[1], 2) << "so does Enter";
    EXPECT_EQ(clicks[0] + clicks[2] + clicks[3], 0);

    // A quick tap within one frame still clicks.
    InputFeed::PressGamepadButton(kPad, GamepadButton::South);
    // Press and release are both fed before a frame runs, so the navigator never sees the button
    // as down at the end of a frame and has to notice the press itself.
    InputFeed::ReleaseGamepadButton(kPad, GamepadButton::South);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(clicks[1], 3);

    panel->GetGameObject().SetActive(true);
    Frame();
    Pad(GamepadButton::East);
    EXPECT_EQ(closes, 1) << "east goes back";

    // With nothing focused, confirm presses the fallback.
    navigator->Focus(nullptr);
    // C is the fallback. The panel is still open at this point but has not been made modal, so the
    // button behind it can still be pressed.
    navigator->confirmFallback = buttons[2];
    Pad(GamepadButton::South);
    EXPECT_EQ(clicks[2], 1);
    // Not behind a modal panel, where confirm shows the focus inside the panel instead.
    panel->modal = true;
    // The focus is cleared again, because the fallback is only in question when nothing has it.
    navigator->Focus(nullptr);
    Pad(GamepadButton::South);
    EXPECT_EQ(clicks[2], 1);
}

TEST_F(FocusNavigatorTest, AHeldConfirmDragsFromTheFocusToWhereTheDPadTakesIt) {
    auto* probe = buttons[0]->GetGameObject().AddComponent<DragProbe>();
    navigator->Focus(&buttons[0]->GetGameObject());
    Frame();
    // Fed directly and not through Pad, which would let go again after one frame.
    InputFeed::PressGamepadButton(kPad, GamepadButton::South);
    Frame();
    EXPECT_TRUE(navigator->Holding());
    Frame();
    EXPECT_TRUE(buttons[0]->IsPressed()) << "the held button shows held";
    // Pad lets go of the d-pad only, so South stays down and the move to B becomes a drag of 100
    // pixels, well past the threshold of 10.
    Pad(GamepadButton::DPadRight);
    Frame();
    EXPECT_EQ(FocusedName(), "B") << "the focus goes along with the drag";
    InputFeed::ReleaseGamepadButton(kPad, GamepadButton::South);
    // The release gets a few frames to pass through the pointer system before the drop and the
    // clicks are checked.
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(navigator->Holding());
    EXPECT_EQ(probe->began, glm::vec2(50.0f, 75.0f)) << "the drag starts on A";
    EXPECT_GT(probe->drags, 0);
    EXPECT_EQ(probe->ended, glm::vec2(150.0f, 75.0f)) << "and is dropped on B";
    EXPECT_EQ(clicks[0] + clicks[1], 0) << "a drag is never a click";
}

}  // namespace
