/*
 * Checks the on-screen stick from the outside: input goes in through InputFeed, and direction,
 * held state and knob position are read back. SetUp builds an event system, a canvas, the base and
 * the knob. Tests then queue input, call Frame to apply it, and compare. Settings and holds from
 * code are read back without a frame in between. Together the tests pin how the sources rank: a
 * hold by code wins over keys, a finger wins over keys, keys and gamepad add up, and an open modal
 * panel silences the stick.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiPanel.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::GamepadAxis;
using engine::InputFeed;
using engine::Joystick;
using engine::KeyCode;

constexpr glm::vec2 kCentre{100.0f, 50.0f};  // pixels; the base is 60 x 60, so its radius is 30

// A 60 x 60 pixel stick with a 20 x 20 knob in the middle of the 200 x 100 screen.
class JoystickTest : public ui_test::UiTest {
protected:
    // The base is anchored to the canvas's bottom-left corner, so kCentre is its position in
    // screen pixels. It covers x 70 to 130 and y 20 to 80; the touch positions in the tests rely
    // on that.
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>()->dragThreshold = 10.0f;
        auto& canvas = ui_test::AddCanvas("Canvas");
        ui_test::Layout base;
        base.anchorMin = base.anchorMax = {0.0f, 0.0f};
        base.sizeDelta = {60.0f, 60.0f};
        base.anchoredPosition = kCentre;
        auto& area = ui_test::AddImage(canvas.GetGameObject(), "Joystick", base, engine::Color::White);
        ui_test::Layout knobLayout;
        // The anchors stay at their defaults, so the knob's anchored position reads as its offset
        // from the base's centre, (0, 0) at rest.
        knobLayout.sizeDelta = {20.0f, 20.0f};
        knob = &ui_test::AddImage(area.GetGameObject(), "Knob", knobLayout, engine::Color::Black)
                    .GetRectTransform();
        // With the knob out of the hit test, a press over it lands on the base image, whose object
        // carries the Joystick.
        knob->GetComponent<engine::Image>()->raycastTarget = false;
        joystick = area.GetGameObject().AddComponent<Joystick>();
        joystick->handle = knob;
        Frame();
    }

    // The queued input has to be applied before the engine frame runs, or that frame would still
    // work on the earlier state. A test that queues input sees its effect after this call.
    void Frame() {
        InputFeed::NextFrame();
        Frames(1);
    }

    // Compares with a tolerance, because directions come from divisions and normalising and need
    // not be exact floats.
    static void ExpectNear(const glm::vec2& actual, const glm::vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    Joystick* joystick = nullptr;
    engine::RectTransform* knob = nullptr;
};

// Runs one gesture by finger and then by mouse on the same stick. The second pass starts from what
// the first release left behind, so a stick that did not recentre would fail there too.
TEST_F(JoystickTest, ATouchOrMouseDragMovesTheKnobWithinTheBase) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // Offsets count from the base's centre, not from the previous position, so offset / 30 is
        // the expected direction while it is no longer than 1.
        auto move = [&](const glm::vec2& offset) {
            if (touch)
                InputFeed::MoveTouch(0, kCentre + offset);
            else
                InputFeed::SetMouse(kCentre + offset);
            Frame();
        };
        if (touch) {
            InputFeed::BeginTouch(0, kCentre + glm::vec2(3.0f, 0.0f));
        } else {
            InputFeed::SetMouse(kCentre + glm::vec2(3.0f, 0.0f));
            InputFeed::PressMouseButton(0);
        }
        Frame();
        EXPECT_TRUE(joystick->IsPointerHeld());
        // The press alone steers, with no movement needed: 3 pixels right of the centre over a
        // radius of 30 is 0.1.
        ExpectNear(joystick->Direction(), {0.1f, 0.0f});

        // Short of the drag threshold the knob already follows.
        move({6.0f, 3.0f});
        // From (3, 0) to (6, 3) is about 4.2 pixels, under the threshold of 10, yet the direction
        // is already (6, 3) / 30.
        ExpectNear(joystick->Direction(), {0.2f, 0.1f});
        move({15.0f, -15.0f});
        // (15, -15) / 30 has length 0.71, so nothing is clamped and the knob sits exactly under
        // the pointer.
        ExpectNear(joystick->Direction(), {0.5f, -0.5f});
        EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
        EXPECT_NEAR(joystick->Vertical(), -0.5f, 1e-4f);
        ExpectNear(knob->AnchoredPosition(), {15.0f, -15.0f});

        // Off the base the stick stays at full length in the pointer's direction.
        move({-90.0f, 0.0f});
        // 90 pixels is three radii. The direction is cut to length 1 and the knob stops 30 pixels
        // out, at the rim.
        ExpectNear(joystick->Direction(), {-1.0f, 0.0f});
        ExpectNear(knob->AnchoredPosition(), {-30.0f, 0.0f});

        if (touch)
            InputFeed::EndTouch(0);
        else
            InputFeed::ReleaseMouseButton(0);
        Frame();
        EXPECT_FALSE(joystick->IsPointerHeld());
        ExpectNear(joystick->Direction(), {0.0f, 0.0f});
        ExpectNear(knob->AnchoredPosition(), {0.0f, 0.0f});
    }
}

// The stick belongs to the finger that pressed on it: sliding onto the base does not take it, and
// a later finger neither steers nor releases it.
TEST_F(JoystickTest, APressOutsideTheAreaOrASecondFingerDoesNotTakeTheStick) {
    InputFeed::BeginTouch(0, {10.0f, 10.0f});
    Frame();
    // This is well inside the base, but the touch began at (10, 10), outside it.
    InputFeed::MoveTouch(0, kCentre + glm::vec2(20.0f, 0.0f));
    Frame();
    EXPECT_FALSE(joystick->IsPointerHeld());
    ExpectNear(joystick->Direction(), {0.0f, 0.0f});
    InputFeed::EndTouch(0);
    Frame();

    InputFeed::BeginTouch(1, kCentre + glm::vec2(0.0f, 15.0f));
    Frame();
    InputFeed::BeginTouch(2, kCentre + glm::vec2(15.0f, 0.0f));
    Frame();
    // Finger 1 sits 15 pixels above the centre, which gives 0.5 up. Had finger 2 taken over, this
    // would read (0.5, 0).
    ExpectNear(joystick->Direction(), {0.0f, 0.5f});
    InputFeed::EndTouch(2);
    Frame();
    EXPECT_TRUE(joystick->IsPointerHeld());
    // A touch taken away by the system lets go as a release does.
    InputFeed::CancelTouch(1);
    Frame();
    EXPECT_FALSE(joystick->IsPointerHeld());
    ExpectNear(joystick->Direction(), {0.0f, 0.0f});
}

// Feeds vectors in through Hold, so no pixels or frames are involved. The axis option applies
// first, then the dead zone. What passes the dead zone is not rescaled: -0.21 stays -0.21 with a
// zone of 0.2.
TEST_F(JoystickTest, DeadZoneAndAxisOptionsShapeTheDirection) {
    struct Case {
        const char* label;
        float deadZone;
        engine::JoystickAxes axes;
        glm::vec2 input;
        glm::vec2 expected;
    };
    // A length equal to the dead zone still counts as inside it. (3, 4) has length 5 and becomes
    // (0.6, 0.8). In the last case (0.9, 0.2) is longer than 0.3, but vertical only leaves 0.2,
    // which is not.
    const Case cases[] = {
        {"inside the dead zone", 0.2f, engine::JoystickAxes::Both, {0.1f, 0.1f}, {0.0f, 0.0f}},
        {"on the dead zone's edge", 0.2f, engine::JoystickAxes::Both, {0.2f, 0.0f}, {0.0f, 0.0f}},
        {"just past the dead zone", 0.2f, engine::JoystickAxes::Both, {0.0f, -0.21f}, {0.0f, -0.21f}},
        {"longer than 1 is clamped", 0.0f, engine::JoystickAxes::Both, {3.0f, 4.0f}, {0.6f, 0.8f}},
        {"horizontal only", 0.0f, engine::JoystickAxes::Horizontal, {0.5f, 0.7f}, {0.5f, 0.0f}},
        {"vertical only", 0.0f, engine::JoystickAxes::Vertical, {0.5f, 0.7f}, {0.0f, 0.7f}},
        // The dead zone measures what the axis options leave.
        {"vertical part under the dead zone",
         0.3f,
         engine::JoystickAxes::Vertical,
         {0.9f, 0.2f},
         {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        joystick->deadZone = c.deadZone;
        joystick->axisOptions = c.axes;
        // A new hold replaces the previous one, so the cases need no release between them.
        joystick->Hold(c.input);
        ExpectNear(joystick->Direction(), c.expected);
    }
}

TEST_F(JoystickTest, KeysSteerTheStickWhenNoPointerHoldsIt) {
    struct Case {
        const char* label;
        std::vector<KeyCode> keys;
        glm::vec2 expected;
    };
    // 1 / sqrt(2): both parts of a diagonal with length 1.
    const float diagonal = 0.70710678f;
    const Case cases[] = {
        {"W", {KeyCode::W}, {0.0f, 1.0f}},
        {"S", {KeyCode::S}, {0.0f, -1.0f}},
        {"left arrow", {KeyCode::LeftArrow}, {-1.0f, 0.0f}},
        {"D", {KeyCode::D}, {1.0f, 0.0f}},
        {"W and D walk diagonally at full length", {KeyCode::W, KeyCode::D}, {diagonal, diagonal}},
        {"down and left arrows", {KeyCode::DownArrow, KeyCode::LeftArrow}, {-diagonal, -diagonal}},
        {"opposite keys cancel", {KeyCode::A, KeyCode::RightArrow}, {0.0f, 0.0f}},
        {"a letter and its arrow count once", {KeyCode::W, KeyCode::UpArrow}, {0.0f, 1.0f}},
        {"other keys do nothing", {KeyCode::Q, KeyCode::Space}, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (KeyCode key : c.keys) InputFeed::PressKey(key);
        Frame();
        ExpectNear(joystick->Direction(), c.expected);
        // The flag works on the next read, with the keys still down and no frame run.
        joystick->keyboardInput = false;
        ExpectNear(joystick->Direction(), {0.0f, 0.0f});
        joystick->keyboardInput = true;
        for (KeyCode key : c.keys) InputFeed::ReleaseKey(key);
        Frame();
        ExpectNear(joystick->Direction(), {0.0f, 0.0f});
    }

    // A finger on the stick outranks the keys.
    InputFeed::PressKey(KeyCode::W);
    InputFeed::BeginTouch(0, kCentre + glm::vec2(15.0f, 0.0f));
    Frame();
    // W is still down, yet y is 0: the finger replaces the keys instead of adding to them.
    ExpectNear(joystick->Direction(), {0.5f, 0.0f});
    InputFeed::EndTouch(0);
    Frame();
    // W was held throughout, so it steers again once the finger lifts, without a new press.
    ExpectNear(joystick->Direction(), {0.0f, 1.0f});
    // The knob shows what the keys do.
    ExpectNear(knob->AnchoredPosition(), {0.0f, 30.0f});
}

TEST_F(JoystickTest, AGamepadsLeftStickSteersItPastTheRestingDrift) {
    InputFeed::ConnectGamepad(7);
    struct Case {
        const char* label;
        glm::vec2 stick;
        glm::vec2 expected;
    };
    // With the default drift allowance of 0.15 the stick's length is rescaled from 0.15..1 to 0..1.
    const Case cases[] = {
        {"resting drift", {0.1f, -0.08f}, {0.0f, 0.0f}},
        {"full right", {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"pushed up halfway", {0.0f, 0.575f}, {0.0f, 0.5f}},
        {"diagonal corner past 1", {1.0f, 1.0f}, {0.70710678f, 0.70710678f}},
    };
    // (0.1, -0.08) has length 0.13, below 0.15, so it reads as zero. Halfway up is (0.575 - 0.15)
    // / 0.85 = 0.5. The corner has length 1.41 and is clamped to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputFeed::SetGamepadAxis(7, GamepadAxis::LeftX, c.stick.x);
        InputFeed::SetGamepadAxis(7, GamepadAxis::LeftY, c.stick.y);
        Frame();
        ExpectNear(joystick->Direction(), c.expected);
    }
    // The last case left the stick in the corner, so the zero below comes from the flag alone.
    joystick->gamepadInput = false;
    ExpectNear(joystick->Direction(), {0.0f, 0.0f});
    joystick->gamepadInput = true;

    // Keys add to the stick, still at most 1 long.
    InputFeed::SetGamepadAxis(7, GamepadAxis::LeftY, 0.0f);
    InputFeed::PressKey(KeyCode::W);
    Frame();
    // LeftX is still 1 from the last case. With W the sum is (1, 1), cut back to length 1.
    ExpectNear(joystick->Direction(), {0.70710678f, 0.70710678f});
    InputFeed::ReleaseKey(KeyCode::W);

    // Pulling the pad out mid-push stops the walk.
    InputFeed::DisconnectGamepad(7);
    // One frame applies both the key release and the disconnect. LeftX was not set back to 0, so
    // the zero has to come from the missing pad.
    Frame();
    ExpectNear(joystick->Direction(), {0.0f, 0.0f});
}

TEST_F(JoystickTest, CodeHoldsTheStickOverEverythingUntilReleased) {
    EXPECT_EQ(Joystick::Current(), joystick);
    InputFeed::PressKey(KeyCode::A);
    Frame();
    // Twice the full length, to show that a hold is clamped as well. The A key stays down for the
    // whole test and would give (-1, 0).
    joystick->Hold({0.0f, -2.0f});
    Frame();
    EXPECT_TRUE(joystick->IsHeldByCode());
    ExpectNear(joystick->Direction(), {0.0f, -1.0f});
    ExpectNear(knob->AnchoredPosition(), {0.0f, -30.0f});

    // A disabled stick reads as released, and is no longer the current one.
    joystick->SetEnabled(false);
    ExpectNear(joystick->Direction(), {0.0f, 0.0f});
    EXPECT_EQ(Joystick::Current(), nullptr);
    // Disabling did not drop the hold: it counts again as soon as the stick is enabled.
    joystick->SetEnabled(true);
    ExpectNear(joystick->Direction(), {0.0f, -1.0f});

    // With the hold gone the A key steers at once, with no frame in between.
    joystick->ReleaseHold();
    ExpectNear(joystick->Direction(), {-1.0f, 0.0f});
}

}  // namespace

// For each input source the stick must steer, fall silent while the dialog is open, and steer
// again after it closes. The input stays applied throughout, so the return needs no new press.
TEST_F(JoystickTest, NothingSteersItWhileAModalPanelIsOpen) {
    InputFeed::ConnectGamepad(7);
    auto* dialog = engine::GameObject::Create("Dialog");
    // Inactive while it is set up, so that the panel is already modal when it first opens.
    dialog->SetActive(false);
    auto* panel = dialog->AddComponent<engine::UiPanel>();
    panel->modal = true;
    auto* other = engine::GameObject::Create("Board")->AddComponent<engine::UiPanel>();
    struct Case {
        const char* label;
        // Plain function pointers are enough because the lambdas capture nothing; kCentre is a
        // namespace constant.
        void (*press)();
        void (*release)();
    };
    const Case cases[] = {
        {"keys", [] { InputFeed::PressKey(KeyCode::W); }, [] { InputFeed::ReleaseKey(KeyCode::W); }},
        {"gamepad stick", [] { InputFeed::SetGamepadAxis(7, GamepadAxis::LeftX, 1.0f); },
         [] { InputFeed::SetGamepadAxis(7, GamepadAxis::LeftX, 0.0f); }},
        {"a finger on the knob", [] { InputFeed::BeginTouch(0, kCentre + glm::vec2(0.0f, 20.0f)); },
         [] { InputFeed::EndTouch(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.press();
        Frame();
        EXPECT_GT(glm::length(joystick->Direction()), 0.5f) << "steers while only a plain panel is open";
        dialog->SetActive(true);
        Frame();
        EXPECT_TRUE(engine::UiPanel::ModalOpen());
        ExpectNear(joystick->Direction(), {0.0f, 0.0f});
        // A hold from code is silenced too. It must be released before the dialog closes, or the
        // last check would pass because of the hold rather than the input under test.
        joystick->Hold({1.0f, 0.0f});
        ExpectNear(joystick->Direction(), {0.0f, 0.0f});
        joystick->ReleaseHold();
        EXPECT_EQ(engine::UiPanel::Topmost(), panel) << "the dialog stays on top of what opens after it";
        // Disabling and enabling Board opens it after the dialog, which must still be the topmost
        // panel.
        other->SetEnabled(false);
        other->SetEnabled(true);
        EXPECT_EQ(engine::UiPanel::Topmost(), panel);
        dialog->SetActive(false);
        Frame();
        EXPECT_GT(glm::length(joystick->Direction()), 0.5f) << "steers again once the dialog is answered";
        c.release();
        Frame();
    }
}
