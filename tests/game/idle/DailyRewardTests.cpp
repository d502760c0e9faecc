/*
 * Checks the daily reward against a clock the tests set themselves: when a claim opens, when it is
 * missed, how the streak grows and how the countdown runs. Handlers are made with MakeHandler, and
 * Record turns their events into a list of strings whose order is compared. Frames drives the
 * checks, while the clock decides which day it is, so a test may move one without the other. The
 * scene tests at the end also send states through saving, restarts and a scene change.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/idle/DailyRewardManager.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"
#include "tests/game/idle/IdleTestSupport.h"

using namespace engine;
using namespace std::chrono_literals;
using idle_testing::Local;
using Zelk::IdleTime::DailyReward::DailyRewardClaimInfo;
using Zelk::IdleTime::DailyReward::DailyRewardHandler;
using Zelk::IdleTime::DailyReward::DailyRewardManager;
using Zelk::IdleTime::DailyReward::DailyRewardState;
using Zelk::Save::SaveManager;

namespace {

using Told = std::vector<std::string>;

// What a handler's hooks were told, in order.
void Record(DailyRewardHandler& handler, Told& told) {
    // The listeners hold told by reference, so the list must live as long as the handler can still
    // raise events.
    handler.canClaimEvent.AddListener([&told] { told.push_back("canClaim"); });
    handler.waitingForNextRewardEvent.AddListener([&told] { told.push_back("waiting"); });
    handler.missedNextRewardEvent.AddListener([&told] { told.push_back("missed"); });
    handler.collectStreakValueSetEvent.AddListener(
        [&told](int s) { told.push_back(fmt::format("streak:{}", s)); });
    handler.timeUntilNextRewardUpdatedEvent.AddListener(
        [&told](int s) { told.push_back(fmt::format("seconds:{}", s)); });
    handler.claimRewardEvent.AddListener([&told](DailyRewardClaimInfo info) {
        told.push_back(fmt::format("claimed:{}", info.RewardStreak()));
    });
}

DailyRewardHandler* MakeHandler(const std::string& name, const std::string& key, bool oneMinute = false) {
    auto* handler = GameObject::Create(name)->AddComponent<DailyRewardHandler>();
    // The key and the mode are set before a frame runs, so the handler's first check already sees
    // them.
    handler->saveKey = key;
    handler->useDebugOneMinuteMode = oneMinute;
    return handler;
}

class DailyRewardTest : public idle_testing::IdleProgramTest {
protected:
    // Tests that do not set the clock begin at noon on 10 March 2024, twelve hours before the next
    // claim day.
    engine::LocalDateTime Start() override { return Local(2024, 3, 10, 12); }
    void SetClock(const LocalDateTime& at, std::chrono::milliseconds extra = 0ms) {
        clock->Set(at.instant + extra);
    }
    // Frames of a quarter second with the clock moving along, as on a device.
    void Play(double seconds) {
        // A quarter is exact in binary, so the sum picks up no rounding: Play(1) runs 4 frames and
        // Play(60) runs 240.
        for (double played = 0; played < seconds; played += 0.25) {
            // The clock moves before the frame, so the frame already sees the new time.
            clock->AdvanceSeconds(0.25);
            Frames(1, 0.25);
        }
    }
};

// A claim stays open for the whole calendar day, or the whole minute in one-minute mode. Before it
// the handler waits, and after it the streak falls to 0 and the wait starts again for the next day
// or minute.
TEST_F(DailyRewardTest, TheFirstCheckJudgesTheCalendarDayOrTheMinute) {
    struct Case {
        const char* what;
        bool oneMinute;
        LocalDateTime now;
        // Added to now for times between whole seconds. At 12:00:59.5 the claim minute is half a
        // second away and the claim is already open, while at 12:00:58 the handler still waits 2
        // seconds.
        std::chrono::milliseconds extra;
        LocalDateTime nextClaim;
        Told expected;
        // Stays at nextClaim unless the claim was missed. A check at midnight on 12 March moves it
        // to 13 March, 86400 seconds ahead; one at 12:02 moves it to 12:03, 60 seconds ahead.
        LocalDateTime expectedNextClaim;
    };
    const auto claimDay = Local(2024, 3, 11);
    const auto claimMinute = Local(2024, 3, 11, 12, 1);
    const Case cases[] = {
        {"the day before",
         false,
         Local(2024, 3, 10, 23, 59),
         0ms,
         claimDay,
         {"waiting", "seconds:60", "streak:3"},
         claimDay},
        {"the claim day's first moment", false, claimDay, 0ms, claimDay, {"canClaim", "streak:3"}, claimDay},
        {"the claim day's last second",
         false,
         Local(2024, 3, 11, 23, 59, 59),
         0ms,
         claimDay,
         {"canClaim", "streak:3"},
         claimDay},
        {"the day after",
         false,
         Local(2024, 3, 12),
         0ms,
         claimDay,
         {"missed", "waiting", "seconds:86400", "streak:0", "streak:0"},
         Local(2024, 3, 13)},
        {"two seconds early",
         true,
         Local(2024, 3, 11, 12, 0, 58),
         0ms,
         claimMinute,
         {"waiting", "seconds:2", "streak:3"},
         claimMinute},
        {"the last second before",
         true,
         Local(2024, 3, 11, 12, 0, 59),
         500ms,
         claimMinute,
         {"canClaim", "streak:3"},
         claimMinute},
        {"the end of the claim minute",
         true,
         Local(2024, 3, 11, 12, 1, 59),
         0ms,
         claimMinute,
         {"canClaim", "streak:3"},
         claimMinute},
        {"the minute after",
         true,
         Local(2024, 3, 11, 12, 2),
         0ms,
         claimMinute,
         {"missed", "waiting", "seconds:60", "streak:0", "streak:0"},
         Local(2024, 3, 11, 12, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetClock(c.now, c.extra);
        DailyRewardHandler* handler = MakeHandler("Reward", "Daily", c.oneMinute);
        Told told;
        Record(*handler, told);
        // The listeners are attached before the state is handed over, so an event raised too early
        // would show up in the list.
        handler->SetRewardState(std::make_shared<DailyRewardState>(c.nextClaim, 3));
        EXPECT_TRUE(told.empty()) << "no check before the first frame";
        // A frame of zero length runs the first check without taking time off the countdown.
        Frames(1, 0);
        EXPECT_EQ(told, c.expected);
        EXPECT_EQ(handler->RewardState()->NextClaimDate(), c.expectedNextClaim);
        // The frame after Destroy lets the old handler go before the next case makes one with the
        // same name and key.
        Destroy(&handler->GetGameObject());
        Frames(1, 0);
    }
}

// The state's fields are written directly, as an edited save could hold them. Year 1 is long past,
// so the claim is missed and the streak of 4 is lost. Year 9999 is still ahead, so the handler
// waits and keeps it.
TEST_F(DailyRewardTest, AnEditedClaimDateCenturiesAwayIsJudgedByTheCalendar) {
    struct Case {
        int year;
        const char* expectedFirst;
        int expectedStreak;
    };
    const Case cases[] = {{1, "missed", 0}, {9999, "waiting", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
        auto state = std::make_shared<DailyRewardState>();
        state->collectStreak = 4;
        state->nextClaimDate = Zelk::Serialization::SerializableDateTime(c.year, 1, 1, 0, 0, 0);
        handler->SetRewardState(state);
        Told told;
        Record(*handler, told);
        Frames(1, 0);
        ASSERT_FALSE(told.empty());
        // Just the first event and the streak are compared. The seconds until the year 9999, about
        // 2.5e11, are more than a 32-bit int can hold.
        EXPECT_EQ(told.front(), c.expectedFirst);
        EXPECT_EQ(handler->RewardState()->CollectStreak(), c.expectedStreak);
        Destroy(&handler->GetGameObject());
        Frames(1, 0);
    }
}

// No state is handed over, so the handler makes its own at the first check. Noon to midnight is 12
// hours, or 43200 seconds.
TEST_F(DailyRewardTest, ANewRewardWaitsForTomorrowWithAStreakOfZero) {
    DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
    Frames(1, 0);
    ASSERT_NE(handler->RewardState(), nullptr);
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 0);
    EXPECT_EQ(handler->RewardState()->NextClaimDate(), Local(2024, 3, 11));
    EXPECT_EQ(handler->TimerToNextDay()->TimeRemaining(), 12 * 3600.0);
}

TEST_F(DailyRewardTest, AClaimJustBeforeMidnightOpensTheNextClaimAtMidnightAndClaimsAddUp) {
    SetClock(Local(2024, 3, 10, 23, 59));
    DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
    // The claim day is today and has one minute left, so the first check opens the claim with the
    // streak of 3.
    handler->SetRewardState(std::make_shared<DailyRewardState>(Local(2024, 3, 10), 3));
    Told told;
    Record(*handler, told);
    Frames(1, 0);
    EXPECT_EQ(told, (Told{"canClaim", "streak:3"}));

    told.clear();
    handler->OnClaimReward();
    // The claim event comes first and already carries the new streak, 3 + 1 = 4. The wait that
    // follows is the 60 seconds to midnight, although the last claim was made only a moment ago.
    EXPECT_EQ(told, (Told{"claimed:4", "waiting", "seconds:60", "streak:4"}));
    EXPECT_EQ(handler->RewardState()->NextClaimDate(), Local(2024, 3, 11));

    told.clear();
    Play(60);
    ASSERT_FALSE(told.empty());
    // The claim has already told 60, so the next value told is 59 and not 60 again.
    EXPECT_EQ(told.front(), "seconds:59");
    // Only the end of the list is compared, because the countdown's reports fill the space before
    // it.
    EXPECT_EQ(std::vector<std::string>(told.end() - 2, told.end()), (Told{"canClaim", "streak:4"}))
        << "the countdown reaches midnight";
    EXPECT_FALSE(handler->TimerToNextDay()->TimerIsActive());

    handler->OnClaimReward();
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 5);
    handler->OnClaimReward();  // a claim while waiting is the caller's mistake, and still counts
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 6);
    // The clock stands at midnight on 11 March for both claims. The second adds to the streak, but
    // the next claim day stays the day after the clock's, 12 March.
    EXPECT_EQ(handler->RewardState()->NextClaimDate(), Local(2024, 3, 12));
}

TEST_F(DailyRewardTest, ReturningFromPauseWhileWaitingSetsTheCountdownFromTheClock) {
    SetClock(Local(2024, 3, 10, 23));
    DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
    handler->SetRewardState(std::make_shared<DailyRewardState>(Local(2024, 3, 11), 1));
    Frames(1, 0);
    Play(1);
    EXPECT_EQ(handler->TimerToNextDay()->TimeRemaining(), 3599.0);
    engine->PostPause(true);
    Frames(1, 0);
    // The clock moves half an hour with no frames played, so a countdown fed by frame time alone
    // would still show 3599. Taken from the clock, it is 3599 - 1800 = 1799.
    clock->Advance(1800s);
    engine->PostPause(false);
    Frames(1, 0);
    EXPECT_EQ(handler->TimerToNextDay()->TimeRemaining(), 1799.0);
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 1);
}

TEST_F(DailyRewardTest, TheCountdownRunsOnCalendarTimeWhateverTheTimeScale) {
    SetClock(Local(2024, 3, 10, 23));
    DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
    handler->SetRewardState(std::make_shared<DailyRewardState>(Local(2024, 3, 11), 1));
    Frames(1, 0);
    // With the scale at zero, scaled frame time stands still, yet ten seconds of play must still
    // take the countdown from 3600 to 3590.
    Time::SetTimeScale(0.0f);
    Play(10);
    EXPECT_EQ(handler->TimerToNextDay()->TimeRemaining(), 3590.0) << "a paused game still nears tomorrow";
    // The scale is static and would outlast this test. The check above is an EXPECT, so this line
    // runs even when it fails.
    Time::SetTimeScale(1.0f);
}

// Claimable on the 10th; the game stays open past midnight and the claim comes on the 11th.
TEST_F(DailyRewardTest, AClaimAfterTheClaimDayPassedStartsTheStreakAgainAtOne) {
    SetClock(Local(2024, 3, 10, 23, 59));
    DailyRewardHandler* handler = MakeHandler("Reward", "Daily");
    handler->SetRewardState(std::make_shared<DailyRewardState>(Local(2024, 3, 10), 3));
    Told told;
    Record(*handler, told);
    Frames(1, 0);
    ASSERT_EQ(told, (Told{"canClaim", "streak:3"}));
    // The clock passes midnight with no frame run, so the handler still offers the claim of the
    // 10th. OnClaimReward has to judge the day itself.
    SetClock(Local(2024, 3, 11, 0, 0, 5));
    told.clear();
    handler->OnClaimReward();
    ASSERT_FALSE(told.empty());
    // The streak of 3 is dropped before the claim is counted, which gives 1 and not 4.
    EXPECT_EQ(told.front(), "claimed:1");
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 1);
    EXPECT_EQ(handler->RewardState()->NextClaimDate(), Local(2024, 3, 12));
}

TEST_F(DailyRewardTest, ThePanelShowsTheStreakAndTheCountdownAndClaimsThroughItsButton) {
    auto panel = Resources::Load<Template>("Prefabs/UI/DailyRewardPanel");
    ASSERT_NE(panel, nullptr);
    // Set up before the panel is made, so errors raised while it is being built are caught too.
    LogCapture log;
    ASSERT_NE(Instantiate(panel), nullptr);
    auto text = [](const char* name) { return GameObject::Find(name)->GetComponent<Text>()->text; };
    Button* claim = GameObject::Find("ClaimButton")->GetComponent<Button>();
    Frames(1, 0);
    EXPECT_EQ(text("Countdown"), "12:00:00");
    EXPECT_EQ(text("Value"), "0");
    EXPECT_FALSE(claim->IsInteractable());

    SetClock(Local(2024, 3, 11, 0, 0, 30));
    // The clock has jumped to 30 seconds past midnight. Going through a pause makes the handler
    // look at it again, and the claim opens.
    engine->PostPause(true);
    engine->PostPause(false);
    Frames(1, 0);
    EXPECT_EQ(text("Countdown"), "Ready!");
    EXPECT_TRUE(claim->IsInteractable());

    claim->Press();
    EXPECT_EQ(text("Value"), "1");
    // Claimed 30 seconds into the day, so the wait for the next midnight is 24:00:00 less 30
    // seconds.
    EXPECT_EQ(text("Countdown"), "23:59:30");
    EXPECT_FALSE(claim->IsInteractable());
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
}

// Handlers placed in the first scene, so saved states reach them the way they reach a loaded level.
class DailyRewardSceneTest : public DailyRewardTest {
protected:
    struct Placed {
        std::string name, key;
        std::shared_ptr<DailyRewardState> state;  // handed before the first frame, when set
    };
    // The list is empty until a test body fills it, so each test sets scene first and then calls
    // Restart to have its handlers built. They are made in list order.
    void BuildScene() override {
        for (const auto& placed : scene) {
            auto* handler = MakeHandler(placed.name, placed.key);
            if (placed.state) handler->SetRewardState(placed.state);
        }
    }
    // Looked up by name at each use, because a restart builds new handlers and pointers kept from
    // before it no longer hold.
    static DailyRewardHandler* Handler(const std::string& name) {
        auto* object = GameObject::Find(name);
        return object ? object->GetComponent<DailyRewardHandler>() : nullptr;
    }
    std::vector<Placed> scene;
};

TEST_F(DailyRewardSceneTest, StatesAreSavedUnderTheirKeysAndHandedBackAfterARestart) {
    scene = {{"Reward", "Daily", nullptr}};
    Restart(0s);  // a fresh install: nothing saved is no state at all
    Frames(1, 0);
    EXPECT_EQ(Handler("Reward")->RewardState()->CollectStreak(), 0);

    // From noon on the 10th to noon on the 11th, the day the first run set as its next claim. A
    // handler without its saved state would begin by waiting, so canClaim shows that the state
    // came back.
    Restart(24h);
    Told told;
    // Attached before the frame, so the events of the first check are recorded.
    Record(*Handler("Reward"), told);
    Frames(1, 0);
    EXPECT_EQ(told, (Told{"canClaim", "streak:0"}));
    Handler("Reward")->OnClaimReward();
    SaveManager::SaveAll();
    EXPECT_EQ(
        Store().GetString("DailyRewardSaveStates"),
        R"({"Daily":{"collectStreak":1,"nextClaimDate":{"year":2024,"month":3,"day":12,"hour":0,"minute":0,"second":0}}})");
}

// First is built before Second and holds key A. The save therefore has First's fresh state under
// A, with a streak of 0, and not Second's streak of 7.
TEST_F(DailyRewardSceneTest, HandlersWithoutAKeyOrWithATakenKeyAreLeftOutWithAnErrorAndTheOthersAreSaved) {
    scene = {{"Nameless", "", nullptr},
             {"First", "A", nullptr},
             {"Second", "A", std::make_shared<DailyRewardState>(Local(2024, 3, 12), 7)},
             {"Other", "B", std::make_shared<DailyRewardState>(Local(2024, 3, 11), 2)}};
    Restart(0s);
    Frames(1, 0);
    // Capturing begins after the first frame, so the errors checked below are those raised during
    // SaveAll.
    LogCapture log;
    SaveManager::SaveAll();
    EXPECT_EQ(
        Store().GetString("DailyRewardSaveStates"),
        R"({"A":{"collectStreak":0,"nextClaimDate":{"year":2024,"month":3,"day":11,"hour":0,"minute":0,"second":0}},)"
        R"("B":{"collectStreak":2,"nextClaimDate":{"year":2024,"month":3,"day":11,"hour":0,"minute":0,"second":0}}})");
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Daily Reward Handler on object Nameless has no SaveKey set. Set one before continuing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Daily Reward Handler on object Second has the SaveKey A"));
}

TEST_F(DailyRewardSceneTest, TheNextSceneGetsTheStatesWhicheverBeforeLoadSubscriberRunsFirst) {
    scene = {{"Reward", "A", std::make_shared<DailyRewardState>(Local(2024, 3, 10), 2)}};
    Restart(0s);
    Frames(1, 0);
    // Claimed on its own day, so the streak goes from 2 to 3 and the next claim is 11 March. These
    // are the values the next scene must receive.
    Handler("Reward")->OnClaimReward();
    // A save that runs after the registry was dropped must not leave the old scene's handlers behind.
    Zelk::SceneLoader::BeforeSceneLoadAction.Add([] { DailyRewardManager::GetDailyRewardSaveState(); });
    SceneManager::RegisterScene("Scenes/Village", [](const std::string&) {
        // The new handler has the same key but no state of its own, so whatever it holds later was
        // handed over under that key.
        MakeHandler("Village Reward", "A");
        return true;
    });
    Zelk::SceneLoader::LoadScene("Village");
    Frames(1, 0);
    DailyRewardHandler* arrived = Handler("Village Reward");
    ASSERT_NE(arrived, nullptr);
    // The registry must name the new scene's handler under A, although the old scene used the same
    // key.
    EXPECT_EQ(DailyRewardManager::FindHandler("A"), arrived);
    EXPECT_EQ(arrived->RewardState()->CollectStreak(), 3);
    EXPECT_EQ(arrived->RewardState()->NextClaimDate(), Local(2024, 3, 11));
}

}  // namespace
