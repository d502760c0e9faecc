/*
 * Drives single countdown timers with frames of chosen length and checks what they have left, what
 * they tell and in which order. The fixture's timers write each notification into one list, told,
 * which tests clear after the set-up steps so that only the step under test is compared. A timer
 * has to be activated before frames or increments change it; frames then take time off until it
 * reaches zero or less, when it completes and goes inactive. The remaining tests cover one-shot
 * timers, polling loops, number and clock text, and periodic restarts.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/idle/NumberFormat.h"
#include "game/idle/SetTimer.h"
#include "game/idle/TimerDisplay.h"
#include "game/idle/TimerWhileLoop.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Zelk::General::FormatGeneral;
using Zelk::General::SetTimer;
using Zelk::General::TimerDisplay;
using Zelk::General::TimerWhileLoop;

namespace {

// Frame lengths are binary fractions, so every expected remaining time is exact.
class TimerTest : public testing_support::EngineTest {
protected:
    // Returns a timer that has its duration but is not running yet, so the caller chooses when the
    // countdown starts. The order in told is the timer's own and not that of the subscriptions:
    // the exact time comes before the whole seconds although its listener is added last.
    SetTimer* MakeTimer(float duration, bool unscaled = true) {
        SetTimer* timer = SetTimer::CreateTimerInScene("Timer", false, unscaled);
        timer->SetTimerDuration(duration);
        timer->TimerCompleteAction.Add([this] { told.push_back("complete"); });
        timer->timerCompleteEvent.AddListener([this] { told.push_back("completeEvent"); });
        timer->SecondsRemainingUpdatedAction.Add(
            [this](int s) { told.push_back(fmt::format("seconds:{}", s)); });
        timer->secondsRemainingUpdatedEvent.AddListener(
            [this](int s) { told.push_back(fmt::format("secondsEvent:{}", s)); });
        timer->timeUpdatedEvent.AddListener([this](double t) { told.push_back(fmt::format("exact:{}", t)); });
        return timer;
    }
    // Shared by all the timers a test makes, so a timer left running from an earlier case would
    // mix its entries into the next one.
    std::vector<std::string> told;
};

using Told = std::vector<std::string>;

TEST_F(TimerTest, ActivationRestartsOnlyANewOrFinishedTimer) {
    struct Case {
        const char* what;
        float duration;
        std::optional<double> remainingBefore;  // set on a running timer; none: never started
        double remainingAfter;
        Told toldOnActivation;
    };
    // A running timer ignores a second activation: 3.5 s stay 3.5 s and nothing is told. With
    // duration 0 the timer still becomes active, but there is no new value to tell.
    const Case cases[] = {
        {"never started", 5, std::nullopt, 5, {"exact:5", "seconds:5", "secondsEvent:5"}},
        {"running keeps its time", 5, 3.5, 3.5, {}},
        {"duration 0 has nothing to restart", 0, std::nullopt, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTimer* timer = MakeTimer(c.duration);
        if (c.remainingBefore) {
            timer->ActivateTimer(true);
            timer->SetTimeRemaining(*c.remainingBefore);
        }
        // Drops what the first activation and the change to 3.5 s told, leaving only the
        // activation under test.
        told.clear();
        timer->ActivateTimer(true);
        EXPECT_TRUE(timer->TimerIsActive());
        EXPECT_EQ(timer->TimeRemaining(), c.remainingAfter);
        EXPECT_EQ(told, c.toldOnActivation);
    }
}

TEST_F(TimerTest, ACompletedTimerRestartsFromItsFullDurationAndDeactivationTellsNoCompletion) {
    SetTimer* timer = MakeTimer(0.5f);
    timer->ActivateTimer(true);
    // One frame as long as the duration brings the time to exactly 0, which already counts as
    // complete.
    Frames(1, 0.5);
    EXPECT_TRUE(timer->IsComplete());
    EXPECT_FALSE(timer->TimerIsActive());
    EXPECT_FLOAT_EQ(timer->CompleteFraction(), 1.0f);
    // The new duration takes effect because the finished timer restarts on its next activation. A
    // running one would keep the time it had.
    timer->SetTimerDuration(2);
    told.clear();
    timer->ActivateTimer(true);
    EXPECT_EQ(timer->TimeRemaining(), 2.0);
    EXPECT_EQ(told, (Told{"exact:2", "seconds:2", "secondsEvent:2"}));
    Frames(1, 0.5);
    // 0.5 s of the new 2 s have passed. A fraction taken of the old 0.5 s would read 1.
    EXPECT_FLOAT_EQ(timer->CompleteFraction(), 0.25f);

    told.clear();
    timer->ActivateTimer(false);
    // A switched-off timer also reports itself complete, although 0.5 of its 2 s have run and no
    // handler was told. Code that must know whether a countdown really ended has to listen for the
    // completion.
    EXPECT_TRUE(timer->IsComplete());
    EXPECT_FALSE(timer->TimerIsActive());
    Frames(2, 0.5);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(TimerTest, AZeroDurationTimerCompletesOnTheNextCountedFrame) {
    SetTimer* timer = MakeTimer(0);
    timer->ActivateTimer(true);
    // Activation does not complete the timer by itself, even with nothing to count. Handlers added
    // between activation and the next frame still hear the completion.
    EXPECT_TRUE(told.empty());
    Frames(1, 0.25);
    EXPECT_EQ(told, (Told{"exact:-0.25", "complete", "completeEvent"}))
        << "ceil(-0.25) is the 0 broadcast at the start, so no whole-second value changes";
    // Handlers were told -0.25, but the stored time is set back to 0 on completion.
    EXPECT_EQ(timer->TimeRemaining(), 0.0);
}

TEST_F(TimerTest, WhatOneFrameTakesOffTheRemainingTime) {
    struct Case {
        const char* what;
        bool unscaled;
        float timeScale;
        float multiplier;
        bool paused;
        double expectedRemaining;  // of 10 s after one 0.25 s frame
    };
    // A frame takes off its length times the multiplier, and times the time scale unless the timer
    // is unscaled. Scaled: 0.25 * 0.5 = 0.125 leaves 9.875. Multiplier 2: 0.25 * 2 = 0.5 leaves
    // 9.5. The first case also runs at half speed, to show that an unscaled timer ignores it.
    const Case cases[] = {
        {"unscaled", true, 0.5f, 1.0f, false, 9.75},
        {"scaled", false, 0.5f, 1.0f, false, 9.875},
        {"multiplier", true, 1.0f, 2.0f, false, 9.5},
        {"paused", true, 1.0f, 1.0f, true, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in each case because the scale is global and would otherwise carry over from the
        // case before.
        Time::SetTimeScale(c.timeScale);
        SetTimer* timer = MakeTimer(10, c.unscaled);
        timer->ActivateTimer(true);
        timer->SetDeltaTimeMultiplier(c.multiplier);
        timer->SetIsPaused(c.paused);
        Frames(1, 0.25);
        EXPECT_EQ(timer->TimeRemaining(), c.expectedRemaining);
        Destroy(&timer->GetGameObject());
    }
}

TEST_F(TimerTest, IncrementsApplyWhilePausedButNotWhileInactiveAndCanCompleteAtOnce) {
    struct Case {
        const char* what;
        bool active;
        float increment;
        double expectedRemaining;
        bool completes;
    };
    // All start at 4 s. Taking off 9 stops at 0 instead of leaving -5. The inactive timer was
    // never started, so it has 0 s left rather than 4, and the 2 s are not added.
    const Case cases[] = {
        {"lengthens while paused", true, 2, 6, false},   {"shortens", true, -1.5f, 2.5, false},
        {"shortens to exactly zero", true, -4, 0, true}, {"shortens past zero", true, -9, 0, true},
        {"inactive ignores it", false, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTimer* timer = MakeTimer(4);
        if (c.active) timer->ActivateTimer(true);
        timer->SetIsPaused(true);
        told.clear();
        timer->IncrementRemainingTime(c.increment);
        EXPECT_EQ(timer->TimeRemaining(), c.expectedRemaining);
        // No frame runs here, so the completion comes from inside the increment. It is also the
        // first entry: unlike a frame, a completing increment tells no remaining time beforehand.
        EXPECT_EQ(!told.empty() && told.front() == "complete", c.completes);
        EXPECT_EQ(timer->TimerIsActive(), c.active && !c.completes);
    }
}

TEST_F(TimerTest, TheFrameThatRegainsFocusCountsNoTime) {
    SetTimer* timer = MakeTimer(100);
    timer->ActivateTimer(true);
    engine->PostFocus(false);
    Frames(1, 0.25);
    EXPECT_EQ(timer->TimeRemaining(), 99.75) << "losing focus changes nothing";
    engine->PostFocus(true);
    // The long frame stands for the absence, and counting it would leave 39.75 s. For timers held
    // by OfflineTimerManager the catch-up takes the time away off on return, so counting it here
    // as well would take it off twice.
    Frames(1, 60.0);
    EXPECT_EQ(timer->TimeRemaining(), 99.75);
    // Only that one frame is skipped; the next one counts again.
    Frames(1, 0.25);
    EXPECT_EQ(timer->TimeRemaining(), 99.5);
}

TEST_F(TimerTest, AFrameThatOvershootsTellsTheNegativeTimeThenCompletesOnce) {
    struct Case {
        float duration;
        double frame;
        Told expected;
    };
    // 1.5 - 2.75 = -1.25, whose ceiling is -1; 1.5 - 1.75 = -0.25, whose ceiling is 0. Both differ
    // from the 2 told at the start, so the whole second is told too. Handlers must be ready for
    // times below zero.
    const Case cases[] = {
        {1.5f, 2.75, {"exact:-1.25", "seconds:-1", "secondsEvent:-1", "complete", "completeEvent"}},
        {1.5f, 1.75, {"exact:-0.25", "seconds:0", "secondsEvent:0", "complete", "completeEvent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        SetTimer* timer = MakeTimer(c.duration);
        timer->ActivateTimer(true);
        told.clear();
        Frames(1, c.frame);
        EXPECT_EQ(told, c.expected);
        EXPECT_EQ(timer->TimeRemaining(), 0.0);
        // Further frames must tell nothing, since the timer went inactive when it completed.
        told.clear();
        Frames(2, 0.25);
        EXPECT_TRUE(told.empty());
        Destroy(&timer->GetGameObject());
    }
}

TEST_F(TimerTest, WholeSecondsAreToldOnlyWhenTheyChange) {
    SetTimer* timer = MakeTimer(2);
    timer->ActivateTimer(true);
    told.clear();
    // Leaves just the two actions and the completion event, so the list shows the whole seconds
    // without their duplicates.
    timer->timeUpdatedEvent.RemoveAllListeners();
    timer->secondsRemainingUpdatedEvent.RemoveAllListeners();
    // The time goes 1.5, 1, 0.5, 0 and its ceiling 2, 1, 1, 0. The start already told 2, so only
    // the second and the fourth frame bring a new value.
    Frames(4, 0.5);
    EXPECT_EQ(told, (Told{"seconds:1", "seconds:0", "complete", "completeEvent"}));
}

TEST_F(TimerTest, ResetOnEnableStartsAFullCountdownEachTimeTheObjectIsEnabled) {
    auto* object = GameObject::Create("Reset");
    // The object is switched off before the timer is added, so the duration and the flag are in
    // place when it is first enabled.
    object->SetActive(false);
    auto* timer = object->AddComponent<SetTimer>();
    timer->timerDuration = 3;
    timer->resetAndActivateOnEnable = true;
    object->SetActive(true);
    EXPECT_TRUE(timer->TimerIsActive());
    EXPECT_EQ(timer->TimeRemaining(), 3.0);
    Frames(1, 0.5);
    object->SetActive(false);
    object->SetActive(true);
    // The frame had left 2.5 s. Enabling restarts even a timer that was running, where a plain
    // activation would let it go on.
    EXPECT_EQ(timer->TimeRemaining(), 3.0);
}

TEST_F(TimerTest, OneShotTimersAreNamedForTheirDurationAndRemoveThemselvesAfterTheirCallback) {
    struct Case {
        std::optional<std::string> name;
        const char* expected;
    };
    const Case cases[] = {{std::nullopt, "Timer 0.4s"}, {"", "SetTimer"}, {"Delay", "Delay"}};
    for (const auto& c : cases) {
        bool called = false;
        SetTimer* timer = SetTimer::StartTimer(0.4f, [&] { called = true; }, c.name);
        EXPECT_EQ(timer->GetGameObject().Name(), c.expected);
        EXPECT_TRUE(timer->TimerIsActive());
        // A Ref turns false once its object is destroyed, so it can still be tested after the
        // second frame, when the raw pointer may no longer be used.
        Ref<GameObject> object(&timer->GetGameObject());
        // The first frame leaves 0.15 of 0.4 s; the second goes past zero and calls back.
        Frames(1, 0.25);
        EXPECT_FALSE(called);
        Frames(1, 0.25);
        EXPECT_TRUE(called);
        EXPECT_FALSE(object) << "destroyed at the end of the completing frame";
    }
}

TEST_F(TimerTest, OneShotTimersOnlyPersistWhenAskedAndCountTheTimeTheyAreToldTo) {
    Time::SetTimeScale(0.5f);
    SetTimer* kept = SetTimer::StartTimer(1, nullptr, "Kept", true, false);
    EXPECT_TRUE(kept->GetGameObject().GetScene().IsPersistent());
    EXPECT_FALSE(kept->useUnscaledTime);
    // Left to its defaults, the timer is unscaled and belongs to the ordinary scene. Neither timer
    // completes in this test, so the null callbacks are not called.
    SetTimer* plain = SetTimer::StartTimer(1, nullptr);
    EXPECT_FALSE(plain->GetGameObject().GetScene().IsPersistent());
    Frames(1, 0.25);
    // The scaled timer loses 0.25 * 0.5 = 0.125 s and the unscaled one the full 0.25 s of the same
    // frame.
    EXPECT_EQ(kept->TimeRemaining(), 0.875);
    EXPECT_EQ(plain->TimeRemaining(), 0.75);
}

TEST(NumberFormat, TheGeneralFormKeepsShortDigitsAndSwitchesToExponentsAtTheEnds) {
    struct Case {
        float value;
        const char* expected;
    };
    // Size alone does not decide the form: 1e7f has one significant digit and gets an exponent,
    // while 12345678 is larger but needs all eight digits and is written out. At the small end
    // 0.0001 is still plain and 0.00001 is not. 100.2f prints its shortest digits and not the
    // longer value the float really holds.
    const Case cases[] = {{0.4f, "0.4"},   {0.00001f, "1E-05"},    {0.0001f, "0.0001"},    {120, "120"},
                          {1e7f, "1E+07"}, {12345678, "12345678"}, {1.5e9f, "1.5E+09"},    {-2.5f, "-2.5"},
                          {0, "0"},        {100.2f, "100.2"},      {1.25e-7f, "1.25E-07"}, {3600, "3600"}};
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.expected) << c.value;
}

TEST(TimerDisplayFormat, WholeAndExactSecondsReadAsClockText) {
    struct WholeCase {
        int seconds;
        const char* expected;
    };
    // The hours appear from 3600 s on. Whole days drop out: 90061 s is 1 day, 1 h, 1 min and 1 s
    // and reads 01:01:01, and exactly one day reads as zero.
    const WholeCase whole[] = {{245, "04:05"}, {3599, "59:59"},     {3600, "01:00:00"}, {3723, "01:02:03"},
                               {0, "00:00"},   {90061, "01:01:01"}, {86400, "00:00"}};
    for (const auto& c : whole) EXPECT_EQ(TimerDisplay::FormatSeconds(c.seconds), c.expected) << c.seconds;

    struct ExactCase {
        double seconds;
        const char* expected;
    };
    // Milliseconds come last and are dropped once there are hours. They are padded to two digits
    // only, so 40 ms reads 40. 59.9996 s rounds to 60 s before it is split, which gives 1 minute,
    // 0 seconds and 00 milliseconds rather than an hour.
    const ExactCase exact[] = {{5.25, "05:250"},
                               {65.5, "01:05:500"},
                               {0.0404, "00:40"},
                               {3723.5, "01:02:03"},
                               {59.9996, "01:00:00"}};
    for (const auto& c : exact)
        EXPECT_EQ(TimerDisplay::FormatAccurateSeconds(c.seconds), c.expected) << c.seconds;
}

TEST_F(TimerTest, TheDisplayTellsItsHookTheText) {
    auto* display = GameObject::Create("Display")->AddComponent<TimerDisplay>();
    std::vector<std::string> texts;
    display->timeReadableUpdatedEvent.AddListener([&](std::string text) { texts.push_back(text); });
    display->UpdateDisplay(3600);
    display->UpdateDisplay(5.25);
    EXPECT_EQ(texts, (std::vector<std::string>{"01:00:00", "05:250"}));
}

TEST_F(TimerTest, AWhileLoopPollsUntilItsConditionHoldsThenRemovesItsTimer) {
    bool done = false, ready = false;
    // The loop object is a temporary and is gone after this statement, yet the polling goes on,
    // because the timer on the scene object carries it. The variables captured by reference must
    // therefore live until the condition has held.
    TimerWhileLoop([&] { return ready; }, [&] { done = true; });
    auto* object = GameObject::Find("TimerWhileLoop");
    ASSERT_NE(object, nullptr);
    Frames(3, 0.125);
    EXPECT_FALSE(done);
    EXPECT_NE(object->GetComponent<SetTimer>(), nullptr);
    ready = true;
    Frames(1, 0.125);
    EXPECT_TRUE(done);
    // One more frame lets the removal of the timer take effect before it is checked.
    Frames(1, 0.125);
    EXPECT_EQ(object->GetComponent<SetTimer>(), nullptr);
    EXPECT_EQ(GameObject::Find("TimerWhileLoop"), object) << "the emptied object stays";
}

TEST_F(TimerTest, AWhileLoopWhoseConditionAlreadyHoldsCompletesInsideItsConstructor) {
    bool done = false;
    TimerWhileLoop([] { return true; }, [&] { done = true; });
    // No frame has run, so the condition was tested in the constructor. Whatever the completion
    // uses must be ready before the loop is created.
    EXPECT_TRUE(done);
}

}  // namespace

namespace {

// A periodic timer restarted from its completion keeps its pace: 12 periods of 1 s in 12 s of frames
// of any length, where restarting from the full duration loses the overshoot of every period.
TEST_F(TimerTest, APeriodRestartedKeepingTheOvershootKeepsItsPaceAtAnyFrameLength) {
    struct Case {
        double frame;  // seconds
        int framesRun;
    };
    // With 0.375 s frames a period ends after 3 frames, 0.125 s late, and the next starts at 0.875
    // s. The delay grows to 0.25 s and is used up by the third period, so 8 frames make 3 periods
    // and 32 make 12. Restarting from the full second would need 3 frames each time and reach only
    // 10.
    for (Case c : {Case{0.25, 48}, Case{0.375, 32}, Case{0.3125, 38}}) {
        SetTimer* timer = SetTimer::CreateTimerInScene("Period", false, true);
        timer->SetTimerDuration(1.0f);
        int periods = 0;
        timer->TimerCompleteAction.Add([&] {
            ++periods;
            // Called from within the completion, which leaves the timer running for its next
            // period.
            timer->RestartKeepingOvershoot();
        });
        timer->ActivateTimer(true);
        Frames(c.framesRun, c.frame);
        // 12 s, 12 s and 11.875 s of frames.
        EXPECT_EQ(periods, static_cast<int>(c.frame * c.framesRun)) << c.frame << " s frames";
        // The handler refers to variables of this pass of the loop. Destroying the timer and
        // running one more frame removes it while they still exist, so no later frame can call it.
        engine::Destroy(&timer->GetGameObject());
        Frames(1, c.frame);
    }
}

}  // namespace
