/*
 * Runs the whole program on a fake clock and checks what time away does: how it is measured, who
 * is told, and how timers, play time and the saved date come through a restart. The broadcaster's
 * hooks, the listener component and the static action all append to one shared list, so tests can
 * compare order as well as values. A restart discards scene objects and static subscriptions, so
 * the scene is rebuilt on each start, the action is subscribed again before the measuring frame,
 * and timers are looked up again by key. Two plain tests check daily windows and calendar days
 * without starting the program.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/idle/DateTimeExtensions.h"
#include "game/idle/IIdleTimeListener.h"
#include "game/idle/IdleTimeListenerAndBroadcaster.h"
#include "game/idle/IdleTimeManager.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/PlayerStatTimePlayed.h"
#include "game/idle/TimeHelper.h"
#include "game/save/SaveManager.h"
#include "tests/game/idle/IdleTestSupport.h"

using namespace engine;
using namespace std::chrono_literals;
using idle_testing::Local;
using Zelk::General::SetTimer;
using Zelk::IdleTime::DateTimeExtensions;
using Zelk::IdleTime::IdleTimeEventInfo;
using Zelk::IdleTime::IdleTimeInfo;
using Zelk::IdleTime::IdleTimeListenerAndBroadcaster;
using Zelk::IdleTime::IdleTimeManager;
using Zelk::IdleTime::IdleTriggerOrigin;
using Zelk::IdleTime::OfflineTimerManager;
using Zelk::IdleTime::TimeHelper;
using Zelk::PlayerStats::PlayerStatTimePlayed;
using Zelk::Save::SaveManager;

namespace {

constexpr double Frame = 1.0 / 64.0;  // seconds; exact in binary, so remaining times compare exactly

// Unlike the scene and the static state, this list outlives a restart, so it keeps what earlier
// runs of the same test were told until it is cleared. That is why tests that restart more than
// once look only at its last entry.
std::vector<std::string> heard;

class ListeningComponent : public Behaviour, public Zelk::IdleTime::IIdleTimeListener {
public:
    void OnRecoverFromIdle(const IdleTimeEventInfo& info) override {
        heard.push_back(fmt::format("listener:{}", info.GetIdleTimeInfo().TimeAwayInSeconds()));
    }
};

class IdleTest : public idle_testing::IdleProgramTest {
protected:
    void SetUp() override {
        // Cleared before the base set-up, so that anything told while the program starts is kept.
        heard.clear();
        IdleProgramTest::SetUp();
    }
    // The broadcaster's hooks stay silent for short absences while the component hears of them
    // too, so having both in the scene shows which path a call took.
    void BuildScene() override {
        auto* object = GameObject::Create("Listeners");
        auto* broadcaster = object->AddComponent<IdleTimeListenerAndBroadcaster>();
        broadcaster->recoverIdleSecondsEvent.AddListener(
            [](int s) { heard.push_back(fmt::format("hook:{}", s)); });
        broadcaster->recoverIdleDetailedEvent.AddListener([](const IdleTimeEventInfo& info) {
            heard.push_back(fmt::format("detailed:{}", info.GetIdleTimeInfo().TimeAwayInSeconds()));
        });
        object->AddComponent<ListeningComponent>();
    }
    // The first frame, in which the start-up measure of the time away runs.
    void FirstFrame() {
        // The action is static and a restart empties it, so it has to be added after the start and
        // before the frame that measures the absence. Adding it a second time in the same run
        // would record each return twice. The origin is written as its number: 0 for an app start,
        // 1 for a return to the foreground.
        IdleTimeManager::RecoverFromIdleAction.Add([](const IdleTimeEventInfo& info) {
            heard.push_back(fmt::format("action:{}:{}", static_cast<int>(info.GetIdleTriggerOrigin()),
                                        info.GetIdleTimeInfo().TimeAwayInSeconds()));
        });
        Frames(1, Frame);
    }
    // The pointer starts as null and a key that is not registered leaves the result null, which
    // callers use to check that a timer was dropped.
    static SetTimer* Timer(const std::string& key) {
        SetTimer* timer = nullptr;
        OfflineTimerManager::TryGetTimer(key, timer);
        return timer;
    }
};

TEST_F(IdleTest, ARestartRestoresTheSavedWholeSecondsAndShortensThemByTheTimeAway) {
    struct Case {
        std::chrono::seconds away;
        bool completes;
        double remaining;  // after the first frame
    };
    // The 100.2 s left are saved as 101. After 100 s away 1 s remains, and the first frame then
    // takes its own 1/64 s off. After 101 s nothing remains, so the timer completes. With the
    // clock an hour back, subtracting -3600 gives 4701 s before the frame is counted.
    const Case cases[] = {
        {100s, false, 101 - 100 - Frame},
        {101s, true, 0},
        {-3600s, false, 101 + 3600 - Frame},  // the clock was set back: the timer gets longer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away.count());
        SetTimer* boost = OfflineTimerManager::CreateAndStartTimer("Boost", 300, 100.2f);
        boost->SetIsPaused(true);  // paused timers are caught up too
        Frames(1, Frame);          // the start-up step, from which every save records the clock
        Restart(c.away);

        // The old timer belonged to the run that quit, so its pointer must not be used any more.
        SetTimer* restored = Timer("Boost");
        ASSERT_NE(restored, nullptr);
        // Still the saved value: the time away is taken off in the first frame, which has not run
        // yet. This is also why the completion handler can be added now and still hear the
        // catch-up.
        EXPECT_EQ(restored->TimeRemaining(), 101.0);
        EXPECT_EQ(restored->GetTimerDuration(), 300.0f);
        EXPECT_EQ(restored->GetGameObject().GetTransform().Parent(),
                  &OfflineTimerManager::TimersParent()->GetTransform());
        bool completed = false;
        restored->TimerCompleteAction.Add([&] { completed = true; });
        FirstFrame();
        EXPECT_EQ(completed, c.completes);
        EXPECT_EQ(restored->TimeRemaining(), c.remaining);
        ASSERT_FALSE(heard.empty());
        // Only the last entry is compared, since entries of the earlier cases and of the listener
        // come before it.
        EXPECT_EQ(heard.back(), fmt::format("action:0:{}", c.away.count())) << "told as an app start";
        Restart(0s);  // back to a clean slate for the next case
        // In the case that completed, the timer was no longer active when saved, so this deletes a
        // key that is not registered.
        OfflineTimerManager::DeleteTimer("Boost");
        Frames(1, Frame);
    }
}

TEST_F(IdleTest, TheStartUpMeasureIsLoggedAndSkippedOnTheVeryFirstRun) {
    {
        // The inner scope ends this capture before the restart, so the second capture holds
        // messages of the second run only.
        LogCapture log;
        FirstFrame();
        // Without a saved date there is nothing to measure from, so the first run neither logs nor
        // tells anyone.
        EXPECT_FALSE(log.Contains(LogLevel::Info, "RECOVER FROM LOADING FIRST VALID SCENE"));
        EXPECT_TRUE(heard.empty());
    }
    Restart(30s);
    LogCapture log;
    FirstFrame();
    // The logged date is the saved one, when the player left. The clock itself already reads
    // 12:00:30 here.
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "*********** RECOVER FROM LOADING FIRST VALID SCENE: 2024-06-01 12:00:00"));
    // The broadcaster's hooks are missing because 30 s is below their threshold.
    EXPECT_EQ(heard, (std::vector<std::string>{"listener:30", "action:0:30"}));
}

TEST_F(IdleTest, ReturningToTheForegroundTellsBroadcastersAboveTheirThresholdThenListenersThenTheAction) {
    struct Case {
        std::chrono::seconds away;
        std::vector<std::string> expected;
    };
    // The threshold is inclusive: 119 s skips the hooks and 120 s reaches them. A negative absence
    // is below it but is still passed on, unclamped, to the listener and the action.
    const Case cases[] = {
        {119s, {"listener:119", "action:1:119"}},
        {120s, {"hook:120", "detailed:120", "listener:120", "action:1:120"}},
        {-3600s, {"listener:-3600", "action:1:-3600"}},
    };
    // Uses up the start-up measure, so the loop hears only returns to the foreground. No restart
    // follows, so this one subscription serves all the cases.
    FirstFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away.count());
        heard.clear();
        engine->PostFocus(false);
        Frames(1, Frame);
        // The clock moves only between losing and regaining focus. Each absence is measured on its
        // own: the second case hears 120, not 119 + 120.
        clock->Advance(c.away);
        engine->PostFocus(true);
        Frames(1, Frame);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(IdleTest, EverySaveRecordsTheClockToTheWholeSecond) {
    FirstFrame();
    // 12:00:00 plus 65.75 s is 12:01:05.75, and the fraction is cut off rather than rounded up to
    // 6.
    clock->AdvanceSeconds(65.75);
    SaveManager::SaveAll();
    EXPECT_EQ(Store().GetString("IdleDateTimeSaveKey"),
              R"({"year":2024,"month":6,"day":1,"hour":12,"minute":1,"second":5})");
}

TEST_F(IdleTest, TheSavedListHoldsActiveRegisteredTimersInWholeSecondsInTheirOrder) {
    OfflineTimerManager::CreateAndStartTimer("A", 300, 100.2f);
    // With no remaining time given the timer starts at its full 50 s, so taking 50 off completes
    // it at once. It is then inactive and left out of the list.
    OfflineTimerManager::CreateAndStartTimer("Done", 50)->IncrementRemainingTime(-50);
    SetTimer* deleted = OfflineTimerManager::CreateAndStartTimer("Deleted", 20);
    OfflineTimerManager::DeleteTimer("Deleted");
    OfflineTimerManager::CreateAndStartTimer("B", 7.5f);
    SaveManager::SaveAll();
    // Remaining times are rounded up but durations are not, so B is saved with 8 s left of 7.5.
    // Loading has to accept such a pair.
    EXPECT_EQ(
        Store().GetString("OfflineTimerManagerTimerInfos"),
        R"([{"timerKey":"A","duration":300.0,"timeRemaining":101.0},{"timerKey":"B","duration":7.5,"timeRemaining":8.0}])");
    EXPECT_TRUE(deleted->TimerIsActive()) << "a deleted timer goes on running";
    EXPECT_FALSE(OfflineTimerManager::HasTimer("Deleted"));
}

TEST_F(IdleTest, StartingAnExistingKeyAgainRestartsTheSameTimerAndKeepsItsSubscribers) {
    SetTimer* first = OfflineTimerManager::CreateAndStartTimer("Boost", 60);
    int completions = 0;
    first->TimerCompleteAction.Add([&] { ++completions; });
    Frames(1, Frame);
    // The third argument sets the time left apart from the duration, so the countdown starts at 4
    // of 10 s.
    SetTimer* again = OfflineTimerManager::CreateAndStartTimer("Boost", 10, 4);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->TimeRemaining(), 4.0);
    EXPECT_EQ(again->GetTimerDuration(), 10.0f);
    EXPECT_EQ(again->Description(), "Boost");
    EXPECT_EQ(again->GetGameObject().Name(), "Boost");
    again->IncrementRemainingTime(-4);
    // The handler was added before the second start. One call shows that restarting neither
    // dropped it nor added it again.
    EXPECT_EQ(completions, 1);
}

TEST_F(IdleTest, TheCatchUpWalksTheTimersAsTheyWereWhenCompletionsStartOrDeleteTimers) {
    FirstFrame();
    // Completes in the middle of the catch-up, since 10 s is less than the 30 s away, and changes
    // the set of timers while it is being walked.
    OfflineTimerManager::CreateAndStartTimer("Short", 10)->TimerCompleteAction.Add([] {
        OfflineTimerManager::CreateAndStartTimer("Next", 60);
        OfflineTimerManager::DeleteTimer("Long");
    });
    SetTimer* longer = OfflineTimerManager::CreateAndStartTimer("Long", 100);
    SetTimer* after = OfflineTimerManager::CreateAndStartTimer("After", 100);
    engine->PostFocus(false);
    // Frames of zero length let the focus changes take effect without counting any time, so the
    // remaining times below come from the catch-up alone.
    Frames(1, 0);
    clock->Advance(30s);
    engine->PostFocus(true);
    Frames(1, 0);
    EXPECT_EQ(Timer("Next")->TimeRemaining(), 60.0) << "started during the catch-up, so not shortened";
    // Deleted during the walk but still shortened, 100 - 30. The pointer is kept from its creation
    // because the key no longer finds it.
    EXPECT_EQ(longer->TimeRemaining(), 70.0);
    EXPECT_EQ(after->TimeRemaining(), 70.0);
}

TEST_F(IdleTest, AStoredDateFarAwaySaturatesTheTimeAwayInsteadOfWrapping) {
    OfflineTimerManager::CreateAndStartTimer("Boost", 300);
    Restart(0s);
    // Saves record the clock only once the first frame of a run has passed. No frame runs between
    // this edit and the quit inside the next restart, so the edited date is not overwritten.
    Store().SetString("IdleDateTimeSaveKey",
                      R"({"year":1,"month":1,"day":1,"hour":0,"minute":0,"second":0})");
    Restart(0s);  // the edited text is what the next start reads
    FirstFrame();
    ASSERT_FALSE(heard.empty());
    // Some two thousand years are more than 60 billion seconds, far above the int maximum of
    // 2147483647. A wrapped value could come out negative and lengthen the timer instead of
    // completing it.
    EXPECT_EQ(heard.back(), fmt::format("action:0:{}", std::numeric_limits<int>::max()));
    EXPECT_TRUE(Timer("Boost")->IsComplete());
}

TEST_F(IdleTest, PlayTimeAddsScaledFrameTimeAndIsSavedWithTheSweep) {
    Time::SetTimeScale(0.5f);
    Frames(4, 0.25);
    // Four frames of 0.25 s at half speed: 4 * 0.25 * 0.5 = 0.5 s.
    EXPECT_EQ(PlayerStatTimePlayed::GetTimePlayed().count(), 0.5);
    PlayerStatTimePlayed::ManuallySetTimePlayed(3600);
    Frames(1, 0.25);
    SaveManager::SaveAll();
    EXPECT_EQ(Store().GetString("PlayerStatTimePlayedSaveKey"), "3600.125");
    Restart(10s);
    // The 10 s away are not play time, so the saved value returns unchanged.
    EXPECT_EQ(PlayerStatTimePlayed::GetTimePlayed().count(), 3600.125);
}

TEST(TimeHelper, DailyWindowsIncludeTheirEndsAndWrapPastMidnight) {
    struct Case {
        int hour, minute;
        std::chrono::hours start, end;
        bool expected;
    };
    // A start later than the end means the window runs through midnight, so 22 to 6 holds both
    // 23:00 and 5:00. Equal start and end cover the whole day, which is why 3:00 lies within 12 to
    // 12.
    const Case cases[] = {
        {10, 0, 9h, 17h, true}, {8, 59, 9h, 17h, false}, {17, 0, 9h, 17h, true},  {17, 1, 9h, 17h, false},
        {23, 0, 22h, 6h, true}, {5, 0, 22h, 6h, true},   {12, 0, 22h, 6h, false}, {3, 0, 12h, 12h, true},
    };
    for (const auto& c : cases) {
        auto at = Local(2024, 6, 1, c.hour, c.minute);
        EXPECT_EQ(TimeHelper::GetIsInBetween(at, c.start, c.end), c.expected) << c.hour << ":" << c.minute;
        EXPECT_EQ(DateTimeExtensions::IsInBetween(at, c.start, c.end), c.expected);
    }
}

TEST(IdleTimeInfo, CalendarDaysAwayCountsDatesNotDurations) {
    struct Case {
        LocalDateTime trustedNow;
        int awaySeconds;
        LocalDateTime deviceNow;
        int expected;
    };
    // The departure is the trusted time minus the seconds away, and only the dates are compared.
    // At 1:00, 2 h away leads back to 23:00 the day before and counts 1, where the device time of
    // 8:00 would give 0. At 23:00, 22 h away leads back to 1:00 the same day and counts 0. A
    // negative absence puts the departure on the next day, hence -1.
    const Case cases[] = {
        {Local(2024, 3, 12, 1), 2 * 3600, Local(2024, 3, 12, 8), 1},  // left before midnight
        {Local(2024, 3, 12, 23), 22 * 3600, Local(2024, 3, 12, 23), 0},
        {Local(2024, 3, 1, 0), 86400, Local(2024, 3, 1, 0), 1},  // across the leap day
        {Local(2024, 3, 12, 12), -86400, Local(2024, 3, 12, 12), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdleTimeInfo(c.awaySeconds).CalendarDaysAway(c.trustedNow, c.deviceNow), c.expected)
            << c.trustedNow;
}

// Stored timers come from a file anyone can edit: what cannot be run is dropped, and a remaining time
// outside 0 to the duration is clamped, each told with the save key and the timer's name.
TEST_F(IdleTest, StoredTimersOutsideTheirRangesAreClampedOrDroppedWithAMessage) {
    // Opened before the restart because the messages are logged while the stored timers are
    // loaded.
    engine::LogCapture log;
    boot->Quit();  // the quit save is done, so what is put in the store now is what the next run reads
    Store().SetString("OfflineTimerManagerTimerInfos",
                      R"([{"timerKey":"Huge","duration":60.0,"timeRemaining":1e308},)"
                      R"({"timerKey":"Negative","duration":60.0,"timeRemaining":-5.0},)"
                      R"({"timerKey":"Long","duration":60.0,"timeRemaining":500.0},)"
                      R"({"timerKey":"Rounded","duration":7.5,"timeRemaining":8.0},)"
                      R"({"timerKey":"NoDuration","duration":-1.0,"timeRemaining":5.0}])");
    Restart(0s);
    struct Case {
        const char* key;
        double remaining;
        const char* logged;  // empty when nothing is wrong
    };
    const Case cases[] = {
        {"Huge", 60.0, "'Huge' has 1e+308 s remaining, outside 0 to its duration of 60 s; clamped to 60 s"},
        {"Negative", 0.0, "'Negative' has -5 s remaining"},
        {"Long", 60.0, "'Long' has 500 s remaining"},
        {"Rounded", 8.0, ""},  // the save's whole-second rounding of 7.5 s
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.key);
        SetTimer* timer = Timer(test.key);
        ASSERT_NE(timer, nullptr);
        // No frame has run since the restart, so this is the loaded value with nothing counted
        // off.
        EXPECT_EQ(timer->TimeRemaining(), test.remaining);
        if (*test.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, test.logged)) << test.logged;
        }
    }
    EXPECT_EQ(Timer("NoDuration"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "OfflineTimerManagerTimerInfos: the timer 'NoDuration' has the duration -1 s"));
    // One message each for Huge, Negative, Long and NoDuration. A fifth would mean that the
    // rounded timer was reported as well.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 4u);
}

}  // namespace
