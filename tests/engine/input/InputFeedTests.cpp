/*
 * Feeds input events through InputFeed and reads the outcome through Input. Events gather until
 * InputFeed::NextFrame turns them into the state of the new frame, so the tests feed, advance and
 * then read; presses, touches, motion, scroll and text all follow this path. Both sides work on
 * static state, which is why it is reset around each test and between the cases of a table. The
 * remaining tests check the names of keys and buttons and how the device type is chosen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps state left by earlier tests out of this one, and state from
    // this one out of whatever runs next in the process.
    void SetUp() override { StaticResets::RunAll(); }
    void TearDown() override { StaticResets::RunAll(); }
};

// Keys and mouse buttons share their rules; each case runs against both.
struct PressDevice {
    const char* name;
    // These only feed the device; nothing is visible to the queries below until the next frame
    // starts.
    std::function<void()> press, release;
    // In order: went down in this frame, is down now, went up in this frame.
    std::function<bool()> down, held, up;
};

// LetGoOfAll stands for losing focus. It releases everything on all devices, not just the one
// under test.
enum Step { Press, Release, LetGoOfAll };

// The three answers are independent. A tap between two frames gives true, false, true: it went
// down and up but is not held.
struct State {
    bool down, held, up;
};

// Both lists are indexed by the same frame number, so they must be equally long. An empty inner
// list in frames still counts as a frame, one with no events.
struct PressCase {
    const char* label;
    std::vector<std::vector<Step>> frames;  // what is fed before each frame
    std::vector<State> expected;            // read after each frame starts
};

TEST_F(InputTest, PressTransitionsLastOneFrame) {
    // The mouse row feeds button number 1 and reads MouseButton::Right, so it also checks that the
    // two sides agree on the numbering.
    const PressDevice devices[] = {
        {"key", [] { InputFeed::PressKey(KeyCode::Space); }, [] { InputFeed::ReleaseKey(KeyCode::Space); },
         [] { return Input::GetKeyDown(KeyCode::Space); }, [] { return Input::GetKey(KeyCode::Space); },
         [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"right button", [] { InputFeed::PressMouseButton(1); }, [] { InputFeed::ReleaseMouseButton(1); },
         [] { return Input::GetMouseButtonDown(MouseButton::Right); },
         [] { return Input::GetMouseButton(MouseButton::Right); },
         [] { return Input::GetMouseButtonUp(MouseButton::Right); }},
        // A pad's button, read on that pad for the transitions and on any pad for the hold.
        {"gamepad south",
         [] {
             // Needed because each case starts from a reset, which forgets the pad, and a press on
             // an unknown pad is dropped. Connecting again on a later press changes nothing.
             InputFeed::ConnectGamepad(7);
             InputFeed::PressGamepadButton(7, GamepadButton::South);
         },
         [] { InputFeed::ReleaseGamepadButton(7, GamepadButton::South); },
         [] { return Input::GetGamepadButtonDown(7, GamepadButton::South); },
         [] { return Input::GetGamepadButton(GamepadButton::South); },
         [] { return Input::GetGamepadButtonUp(7, GamepadButton::South); }},
    };
    // Take the last case. The press makes down and held true in frame 1. Before frame 2 a release
    // and a new press arrive, so up and down are both true, and held follows the latest event and
    // is true as well. A second press without a release, by contrast, gives no new down.
    const PressCase cases[] = {
        {"held over frames",
         {{Press}, {}, {}},
         {{true, true, false}, {false, true, false}, {false, true, false}}},
        {"released a frame later",
         {{Press}, {Release}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        // A tap shorter than a frame is still seen going down and up.
        {"pressed and released between two frames",
         {{Press, Release}, {}},
         {{true, false, true}, {false, false, false}}},
        {"second press without a release", {{Press}, {Press}}, {{true, true, false}, {false, true, false}}},
        {"release of something never pressed", {{Release}}, {{false, false, false}}},
        {"focus lost while held",
         {{Press}, {LetGoOfAll}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"release then press again in one frame",
         {{Press}, {Release, Press}},
         {{true, true, false}, {true, true, true}}},
    };
    for (const auto& device : devices) {
        for (const auto& c : cases) {
            // Some cases end with the button still held, and the next one would then miss its
            // first press.
            StaticResets::RunAll();
            for (std::size_t f = 0; f < c.frames.size(); ++f) {
                for (Step step : c.frames[f]) {
                    if (step == Press) device.press();
                    if (step == Release) device.release();
                    if (step == LetGoOfAll) InputFeed::ReleaseAll();
                }
                // Must come after all the steps of the frame and before the reads; the queries
                // would otherwise answer for the previous frame.
                InputFeed::NextFrame();
                const State& e = c.expected[f];
                std::string where =
                    std::string(device.name) + ", " + c.label + ", frame " + std::to_string(f + 1);
                EXPECT_EQ(device.down(), e.down) << where << ": down";
                EXPECT_EQ(device.held(), e.held) << where << ": held";
                EXPECT_EQ(device.up(), e.up) << where << ": up";
            }
        }
    }
}

TEST_F(InputTest, KeysAreIndependentAndAnyKeyFollowsThem) {
    InputFeed::PressKey(KeyCode::A);
    InputFeed::NextFrame();
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    InputFeed::PressKey(KeyCode::B);
    // A release and a press of different keys fall in the same frame, and each must be seen on its
    // own key.
    InputFeed::ReleaseKey(KeyCode::A);
    InputFeed::NextFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    InputFeed::ReleaseKey(KeyCode::B);
    InputFeed::NextFrame();
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_FALSE(Input::GetMouseButton(7)) << "buttons past the last read as up";
}

// One touch event to feed. For End, a position of (0, 0) means that none was given, so these
// tables cannot express a finger lifted exactly at the origin. LetGoOfAll ignores both finger and
// position.
struct TouchStep {
    enum Kind { Begin, Move, End, Cancel, LetGoOfAll } kind;
    int finger;
    glm::vec2 position{0.0f};
};

// What Input should report for one touch in one frame; delta is the movement since the frame
// before.
struct SeenTouch {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

// As with PressCase, both outer lists need one entry per frame. The inner expected lists are in
// the order in which GetTouch numbers the touches, and an empty one means that no touch is
// reported.
struct TouchCase {
    const char* label;
    std::vector<std::vector<TouchStep>> frames;
    std::vector<std::vector<SeenTouch>> expected;
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    using P = TouchPhase;
    using S = TouchStep;
    // The points give easily told movements: b - a is (30, -20) and c - a is (300, -150).
    const glm::vec2 a{100, 200}, b{130, 180}, c{400, 50};
    const glm::vec2 none{0, 0};
    // A touch shows one phase per frame. If it begins at a and ends at b before the first frame,
    // that frame reports Began at a, and the second reports Ended at b with the whole movement
    // (30, -20). In the same way a finger id reused at once waits: Ended for the old touch comes
    // first and Began at c a frame later. Touches are numbered by landing, so finger 3, which
    // landed first, stays ahead of finger 1.
    const TouchCase cases[] = {
        {"down, still, moved, lifted, gone",
         {{{S::Begin, 0, a}}, {}, {{S::Move, 0, b}}, {{S::End, 0}}, {}},
         {{{0, P::Began, a, none}},
          {{0, P::Stationary, a, none}},
          {{0, P::Moved, b, b - a}},
          {{0, P::Ended, b, none}},
          {}}},
        // A tap between two frames still shows Began, then Ended.
        {"down and up between two frames",
         {{{S::Begin, 0, a}, {S::End, 0, b}}, {}, {}},
         {{{0, P::Began, a, none}}, {{0, P::Ended, b, b - a}}, {}}},
        {"moves while landing report the latest place without movement",
         {{{S::Begin, 0, a}, {S::Move, 0, b}}, {}},
         {{{0, P::Began, b, none}}, {{0, P::Stationary, b, none}}}},
        {"moves within a frame add up",
         {{{S::Begin, 0, a}}, {{S::Move, 0, b}, {S::Move, 0, c}}},
         {{{0, P::Began, a, none}}, {{0, P::Moved, c, c - a}}}},
        {"canceled",
         {{{S::Begin, 0, a}}, {{S::Cancel, 0}}, {}},
         {{{0, P::Began, a, none}}, {{0, P::Canceled, a, none}}, {}}},
        {"focus lost cancels fingers that are down",
         {{{S::Begin, 0, a}}, {{S::LetGoOfAll, 0}}, {}},
         {{{0, P::Began, a, none}}, {{0, P::Canceled, a, none}}, {}}},
        {"two fingers keep landing order; the first lifting leaves the second",
         {{{S::Begin, 3, a}}, {{S::Begin, 1, c}}, {{S::End, 3}}, {}},
         {{{3, P::Began, a, none}},
          {{3, P::Stationary, a, none}, {1, P::Began, c, none}},
          {{3, P::Ended, a, none}, {1, P::Stationary, c, none}},
          {{1, P::Stationary, c, none}}}},
        {"a finger id reused in one frame waits for the old touch to go",
         {{{S::Begin, 0, a}}, {{S::End, 0}, {S::Begin, 0, c}}, {}},
         {{{0, P::Began, a, none}}, {{0, P::Ended, a, none}}, {{0, P::Began, c, none}}}},
        {"moves and ends of unknown fingers are ignored", {{{S::Move, 5, a}, {S::End, 5}}}, {{}}},
    };
    for (const auto& test : cases) {
        // Some cases finish with a finger still down, which would appear as an extra touch in the
        // next one.
        StaticResets::RunAll();
        for (std::size_t f = 0; f < test.frames.size(); ++f) {
            for (const auto& step : test.frames[f]) {
                switch (step.kind) {
                    case S::Begin:
                        InputFeed::BeginTouch(step.finger, step.position);
                        break;
                    case S::Move:
                        InputFeed::MoveTouch(step.finger, step.position);
                        break;
                    case S::End:
                        // Without a position the touch ends where it was last seen: the first case
                        // expects Ended at b with no movement after a bare End.
                        if (step.position == none)
                            InputFeed::EndTouch(step.finger);
                        else
                            InputFeed::EndTouch(step.finger, step.position);
                        break;
                    case S::Cancel:
                        InputFeed::CancelTouch(step.finger);
                        break;
                    case S::LetGoOfAll:
                        // Fingers that are down become Canceled here and not Ended, so that lost
                        // focus is not taken for a tap.
                        InputFeed::ReleaseAll();
                        break;
                }
            }
            InputFeed::NextFrame();
            std::string where = std::string(test.label) + ", frame " + std::to_string(f + 1);
            const auto& expected = test.expected[f];
            // Stops on a mismatch, because GetTouch is about to be asked for each expected index.
            // It also catches touches that should not be there.
            ASSERT_EQ(Input::TouchCount(), static_cast<int>(expected.size())) << where;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                Touch touch = Input::GetTouch(static_cast<int>(i));
                EXPECT_EQ(touch.fingerId, expected[i].finger) << where << ", touch " << i;
                EXPECT_EQ(touch.phase, expected[i].phase) << where << ", touch " << i;
                EXPECT_EQ(touch.position, expected[i].position) << where << ", touch " << i;
                EXPECT_EQ(touch.deltaPosition, expected[i].delta) << where << ", touch " << i;
            }
        }
    }
}

TEST_F(InputTest, MouseMotionScrollAndTextArePerFrame) {
    EXPECT_FALSE(Input::MousePresent());
    InputFeed::SetMouse({10, 10});
    InputFeed::Scroll({0, 1});
    // Scrolling within a frame adds up: (0, 1) and (0, 2) are read as (0, 3).
    InputFeed::Scroll({0, 2});
    InputFeed::TypeText("a");
    // A single character of two UTF-8 bytes, which must come through whole and after the earlier
    // text.
    InputFeed::TypeText("\xC3\xA9");
    InputFeed::NextFrame();
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0)) << "a mouse that just appeared has not moved";
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 3));
    EXPECT_EQ(Input::InputString(), "a\xC3\xA9");

    InputFeed::SetMouse({15, 12});
    // The pointer moved from (10, 10) to (15, 12), hence the delta of (5, 2). Nothing was scrolled
    // or typed for this frame, so those two start again from empty.
    InputFeed::NextFrame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(15, 12));
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(5, 2));
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::InputString(), "");

    // With no new position fed, the movement drops to zero instead of repeating the last delta.
    InputFeed::NextFrame();
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0));
}

TEST_F(InputTest, PrimaryPointerIsTheFirstTouchElseTheMouse) {
    InputFeed::SetMouse({5, 6});
    // Never released in this test; the last check depends on it still being held beneath the
    // touch.
    InputFeed::PressMouseButton(0);
    InputFeed::NextFrame();
    PointerState mouse = Input::PrimaryPointer();
    EXPECT_TRUE(mouse.present);
    EXPECT_FALSE(mouse.isTouch);
    // No finger has this id, so it marks the pointer as the mouse.
    EXPECT_EQ(mouse.fingerId, -1);
    EXPECT_EQ(mouse.position, glm::vec2(5, 6));
    EXPECT_TRUE(mouse.pressedThisFrame);

    // The finger takes over even though the mouse button is down.
    InputFeed::BeginTouch(2, {50, 60});
    InputFeed::NextFrame();
    PointerState finger = Input::PrimaryPointer();
    EXPECT_TRUE(finger.isTouch);
    EXPECT_EQ(finger.fingerId, 2);
    EXPECT_EQ(finger.position, glm::vec2(50, 60));
    EXPECT_TRUE(finger.pressed && finger.pressedThisFrame);

    InputFeed::MoveTouch(2, {58, 61});
    InputFeed::NextFrame();
    EXPECT_EQ(Input::PrimaryPointer().delta, glm::vec2(8, 1));

    InputFeed::CancelTouch(2);
    InputFeed::NextFrame();
    // The frame of the cancel still describes the finger, so a reader can see the pointer go up
    // and tell that it was canceled. The mouse returns one frame later.
    PointerState canceled = Input::PrimaryPointer();
    EXPECT_TRUE(canceled.releasedThisFrame && canceled.canceled);
    EXPECT_FALSE(canceled.pressed);

    InputFeed::NextFrame();
    EXPECT_FALSE(Input::PrimaryPointer().isTouch) << "back to the mouse once no finger is down";
    EXPECT_TRUE(Input::PrimaryPointer().pressed) << "the left button is still held";
}

TEST_F(InputTest, KeyNamesMatchTheirKeys) {
    // Spots across the enum: a name missing in the middle would shift every later one.
    const std::pair<KeyCode, std::string_view> spots[] = {
        {KeyCode::A, "A"},         {KeyCode::Alpha0, "Alpha0"},           {KeyCode::F12, "F12"},
        {KeyCode::Space, "Space"}, {KeyCode::RightArrow, "RightArrow"},   {KeyCode::RightSuper, "RightSuper"},
        {KeyCode::Slash, "Slash"}, {KeyCode::KeypadEnter, "KeypadEnter"}, {KeyCode::AppBack, "AppBack"},
    };
    // The loop below cannot replace these checks: if each name were shifted by one, going from key
    // to name and back would still arrive at the same key.
    for (const auto& [key, name] : spots) EXPECT_EQ(KeyName(key), name);
    // Relies on the key values running from 0 to Count without gaps. It also finds duplicate
    // names, since one name can lead back to only one key.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("space"), std::nullopt) << "names are case-sensitive";
}

TEST_F(InputTest, GamepadsComeAndGoWithTheirAxes) {
    InputFeed::SetGamepadAxis(3, GamepadAxis::LeftX, 0.5f);  // not connected yet: dropped
    InputFeed::ConnectGamepad(3);
    InputFeed::ConnectGamepad(3);  // twice is once
    InputFeed::NextFrame();
    EXPECT_EQ(Input::ConnectedGamepads(), std::vector<int>{3});
    // The 0.5 fed before the pad was connected has not been kept for it.
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::LeftX), 0.0f);

    // Values past the ends are clamped; triggers never read negative; nonsense reads as rest.
    InputFeed::SetGamepadAxis(3, GamepadAxis::LeftX, -1.5f);
    InputFeed::SetGamepadAxis(3, GamepadAxis::LeftY, 0.25f);
    InputFeed::SetGamepadAxis(3, GamepadAxis::RightTrigger, -0.5f);
    // Comparisons with NaN are false, so a plain clamp would let it through; it needs handling of
    // its own.
    InputFeed::SetGamepadAxis(3, GamepadAxis::RightX, std::numeric_limits<float>::quiet_NaN());
    InputFeed::ConnectGamepad(9);
    InputFeed::SetGamepadAxis(9, GamepadAxis::LeftY, 0.5f);
    InputFeed::NextFrame();
    EXPECT_EQ(Input::ConnectedGamepads(), (std::vector<int>{3, 9}));
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::LeftX), -1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::RightTrigger), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::RightX), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(9, GamepadAxis::LeftY), 0.5f);
    // Pad 3 is at (-1, 0.25), about 1.03 from the centre, and pad 9 at (0, 0.5), only 0.5 away.
    // The stick is taken whole from one pad, not mixed axis by axis.
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(-1.0f, 0.25f)) << "the pad pushed furthest";

    // Values hold from frame to frame until they change.
    InputFeed::NextFrame();
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::LeftX), -1.0f);

    InputFeed::DisconnectGamepad(3);
    InputFeed::DisconnectGamepad(42);  // unknown: ignored
    InputFeed::NextFrame();
    EXPECT_FALSE(Input::IsGamepadConnected(3));
    // An absent pad reads as at rest, so callers may ask without checking the connection first.
    // The stick below now comes from pad 9, the one that is left.
    EXPECT_EQ(Input::GetGamepadAxis(3, GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(0.0f, 0.5f));

    // Losing focus lets go of the sticks as it does of the keys.
    InputFeed::ReleaseAll();
    InputFeed::NextFrame();
    // Letting go resets the axes but does not disconnect the pad.
    EXPECT_TRUE(Input::IsGamepadConnected(9));
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(0.0f));
}

TEST_F(InputTest, GamepadButtonsBelongToTheirPadAndGoWithIt) {
    InputFeed::PressGamepadButton(3, GamepadButton::East);
    InputFeed::NextFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::East))
        << "a pad that is not connected presses nothing";

    InputFeed::ConnectGamepad(3);
    InputFeed::ConnectGamepad(4);
    // Each pad presses a different button, so the queries for one pad can be told apart from those
    // that accept any pad.
    InputFeed::PressGamepadButton(3, GamepadButton::East);
    InputFeed::PressGamepadButton(4, GamepadButton::DPadUp);
    InputFeed::NextFrame();
    EXPECT_TRUE(Input::GetGamepadButton(3, GamepadButton::East));
    EXPECT_FALSE(Input::GetGamepadButton(4, GamepadButton::East));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::DPadUp)) << "any pad's press counts";
    EXPECT_FALSE(Input::GetGamepadButton(3, GamepadButton::South));

    // East was held on this pad alone, so the answer for any pad must become false, while the
    // button held on pad 4 is not disturbed.
    InputFeed::DisconnectGamepad(3);
    InputFeed::NextFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::East)) << "a pad pulled out lets go of its buttons";
    EXPECT_TRUE(Input::GetGamepadButton(4, GamepadButton::DPadUp));
}

TEST_F(InputTest, GamepadButtonNamesMatchTheirButtons) {
    // The round trip would miss names that are shifted as a group, so two are also compared
    // literally below.
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
        auto button = static_cast<GamepadButton>(i);
        EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(button)), button) << GamepadButtonName(button);
    }
    EXPECT_EQ(GamepadButtonName(GamepadButton::South), "south");
    EXPECT_EQ(GamepadButtonName(GamepadButton::DPadLeft), "dpadLeft");
    EXPECT_EQ(GamepadButtonFromName("South"), std::nullopt) << "case matters";
    // Count lies one past the last button, and a value with no name of its own reads as "none".
    EXPECT_EQ(GamepadButtonName(GamepadButton::Count), "none");
}

TEST_F(InputTest, DeviceTypeFollowsThePlatformUntilTheBackendSays) {
    const std::pair<PlatformKind, DeviceType> platforms[] = {
        {PlatformKind::Desktop, DeviceType::Desktop},
        {PlatformKind::Android, DeviceType::Handheld},
        {PlatformKind::IPhone, DeviceType::Handheld},
    };
    for (const auto& [platform, expected] : platforms) {
        EngineSettings settings;
        settings.platform = platform;
        // Lives for one pass of the loop, so a single engine exists at a time and none is left
        // when the loop ends.
        Engine engine(settings);
        EXPECT_EQ(Input::GetDeviceType(), expected);
        EXPECT_EQ(Input::IsHandheld(), expected == DeviceType::Handheld);
    }
    EXPECT_EQ(Input::GetDeviceType(), DeviceType::Desktop) << "no engine: the desktop this runs on";

    // What the backend reports takes effect at once, with no NextFrame, and overrides the
    // platform's answer.
    InputFeed::SetDeviceType(DeviceType::Handheld);
    EXPECT_TRUE(Input::IsHandheld());
    EXPECT_FALSE(Input::IsEditor());
    InputFeed::SetEditor(true);
    EXPECT_TRUE(Input::IsEditor());
    // The reset drops both reported values, so the device type falls back to the desktop and the
    // editor flag to false.
    StaticResets::RunAll();
    EXPECT_FALSE(Input::IsHandheld());
    EXPECT_FALSE(Input::IsEditor());
}

}  // namespace
