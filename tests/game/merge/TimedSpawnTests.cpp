/*
 * Checks when the timed spawner asks for an item, both from its countdown and for time spent away.
 * The fixture wires the handler's request hooks to the board's spawner, so a request really fills
 * a slot and later requests meet a fuller board. Time is driven in two ways: frames run the
 * countdown, while an idle event or the fake clock stands for time away. A full board puts the
 * handler into a waiting state that ends when a merge is completed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FakeClock.h"
#include "game/idle/IdleTimeEventInfo.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/TimedSpawnItemHandler.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Merge::TimedSpawnItemHandler;
using Zelk::IdleTime::IdleTimeEventInfo;
using Zelk::IdleTime::IdleTimeInfo;
using Zelk::IdleTime::IdleTriggerOrigin;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

// 64 of these add up to 1 s with no rounding error, which lets the tests compare remaining times
// for equality.
constexpr double Frame = 1.0 / 64.0;  // seconds; exact in binary
constexpr int FramesPerSecond = 64;

// A board with a timed spawner whose request hooks are wired to the spawner, as the scene wires them;
// every request is noted ("spawn" or "idle").
class TimedSpawnTest : public MergeBoardTest {
protected:
    // Runs no frame itself, so a test can still change the handler before it starts. The lists are
    // cleared because a test may build more than one board.
    void BuildWithHandler(const BoardOptions& options, float period) {
        slots.clear();
        requests.clear();
        fractions.clear();
        Build(options);
        timer = Add<Zelk::General::SetTimer>("Spawn Timer");
        timer->timerDuration = period;
        handler = Add<TimedSpawnItemHandler>("Timed Spawner");
        handler->spawnTimer = timer;
        handler->requestSpawnEvent.AddListener([this] {
            requests.push_back("spawn");
            spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
        });
        handler->requestSpawnFromIdleEvent.AddListener([this] {
            requests.push_back("idle");
            spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
        });
        handler->timerFractionUpdateEvent.AddListener([this](float f) { fractions.push_back(f); });
    }
    void StartWithHandler(const BoardOptions& options, float period) {
        BuildWithHandler(options, period);
        Frames(1, Frame);
    }
    // The product is cut to whole frames: 0.5 s gives 32, and anything less than a frame is lost.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * FramesPerSecond), Frame); }
    // Hands the event straight to the handler, with no clock or focus change involved.
    void ReturnAfter(int secondsAway) {
        handler->OnRecoverFromIdle(
            IdleTimeEventInfo(IdleTriggerOrigin::AppResume, IdleTimeInfo(secondsAway)));
    }

    Zelk::General::SetTimer* timer = nullptr;
    TimedSpawnItemHandler* handler = nullptr;
    Strings requests;
    std::vector<float> fractions;
};

TEST(TimedSpawnCount, WholePeriodsInTheTimeAwayRoundHalvesToEvenAndNeverWrap) {
    struct Case {
        std::int64_t away;
        float period;
        std::int64_t expected;
    };
    // An exact half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A negative time or
    // a period of zero or less gives 0. The last quotient is far beyond 64 bits and has to stop at
    // the largest value.
    const Case cases[] = {
        {150, 60, 2},   // 2.5
        {210, 60, 4},   // 3.5
        {90, 60, 2},    // 1.5
        {30, 60, 0},    // 0.5
        {20, 60, 0},    // 0.33
        {100, 60, 2},   // 1.67
        {-600, 60, 0},  // a clock set back
        {std::numeric_limits<int>::max(), 0.25f, 4LL * std::numeric_limits<int>::max()},
        {100, 0, 0},
        {100, -5, 0},
        {std::numeric_limits<std::int64_t>::max(), 1e-30f, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + " s over " + std::to_string(c.period) + " s");
        EXPECT_EQ(TimedSpawnItemHandler::PeriodsIn(c.away, c.period), c.expected);
    }
}

TEST_F(TimedSpawnTest, AReturnGrantsOneItemPerRoundedPeriodAwayAsFarAsTheBoardHasRoom) {
    struct Case {
        int away;
        int itemsOnBoard;  // of 5 slots
        std::size_t expected;
    };
    // The rounded count is capped by the free slots: 210 s are worth 4 items, but with 4 of 5
    // slots taken just 1 is asked for, and the largest time away still asks for 5.
    const Case cases[] = {
        {150, 0, 2},
        {210, 0, 4},
        {20, 0, 0},
        {-3600, 0, 0},
        {0, 0, 0},
        {210, 4, 1},
        {std::numeric_limits<int>::max(), 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + " s away, " + std::to_string(c.itemsOnBoard) + " items");
        // A fresh fixture for each case, as items granted in one would take up room in the next.
        TearDown();
        SetUp();
        std::vector<std::shared_ptr<Merge::MergeItemInfo>> items;
        for (int i = 0; i < c.itemsOnBoard; ++i) items.push_back(Info(i % 2, ResourceItemType::Wood, i));
        StartWithHandler({.slotIds = Ids(5), .defaultItems = items}, 60);
        ReturnAfter(c.away);
        // Builds a list of that many "idle" entries, so a request from the countdown would fail
        // the comparison too.
        EXPECT_EQ(requests, Strings(c.expected, "idle"));
        // One frame has run since the start, so one frame is all that may be missing from the 60
        // s.
        EXPECT_NEAR(timer->TimeRemaining(), 60.0 - Frame, 1e-9) << "the countdown is not advanced";
    }
}

TEST_F(TimedSpawnTest, NoGrantsForTimeAwayWhenTurnedOff) {
    BuildWithHandler({.slotIds = Ids(3)}, 60);
    // Set before the first frame, so the handler starts with it.
    handler->spawnOnIdleReturn = false;
    Frames(1, Frame);
    ReturnAfter(600);
    EXPECT_TRUE(requests.empty());
}

TEST_F(TimedSpawnTest, TheManagersReturnFromIdleReachesTheSpawnerInTheScene) {
    auto& clock = engine::FakeClock::Install();
    // The board is built while the scene loads, so the handler has to be found by the idle manager
    // on its own; no test code calls it here.
    engine::SceneManager::RegisterScene("Scenes/Board", [this](const std::string&) {
        BuildWithHandler({.slotIds = Ids(5)}, 60);
        return true;
    });
    engine::SceneManager::LoadScene("Board");
    engine->FinishFrame();
    Frames(2, Frame);  // the start-up measure runs one frame after the first scene
    engine->PostFocus(false);
    Frames(1, Frame);
    // Moves the clock alone while the game is out of focus. 150 s over 60 s is 2.5, which rounds
    // to the 2 items expected below.
    clock.Advance(150s);
    engine->PostFocus(true);
    Frames(1, Frame);
    EXPECT_EQ(requests, (Strings{"idle", "idle"}));

    const auto listeners = registry->ConcreteTypesOf("IIdleTimeListener");
    EXPECT_TRUE(std::any_of(listeners.begin(), listeners.end(), [](const auto* type) {
        return type->Name() == "TimedSpawnItemHandler";
    })) << "data tools see the spawner as an idle listener";
}

TEST_F(TimedSpawnTest, ACountdownOnAFullBoardWaitsForAMergeThenRunsAFullPeriod) {
    StartWithHandler({.slotIds = Ids(3),
                      .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1),
                                       Info(0, ResourceItemType::PurpleBerry, 2)}},
                     2);
    // Exactly one period, so the countdown runs out while all three slots are taken.
    Seconds(2);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(handler->WaitingForSlotToFreeUp());
    EXPECT_FALSE(timer->TimerIsActive()) << "the countdown stays stopped";

    slots[2]->OccupiedMergeItem()->DestroyItem();  // room, but no merge
    Frames(1, Frame);
    ReturnAfter(600);
    Seconds(3);
    EXPECT_TRUE(requests.empty()) << "while waiting, neither the countdown nor time away grants";

    // An instant merge: its completion is heard inside this call, so the wait is over before the
    // next line.
    recorder->mergeDetectedAction.Invoke(
        Merge::MergeDetectedInfo(slots[0]->OccupiedMergeItem(), slots[1]->OccupiedMergeItem(), false));
    EXPECT_FALSE(handler->WaitingForSlotToFreeUp());
    // No frame has run since the restart, so the full 2 s must still be there.
    EXPECT_EQ(timer->TimeRemaining(), 2.0) << "a full new period, not the waiting item at once";
    EXPECT_TRUE(requests.empty());
    Seconds(1);
    // Raises the completion alone, without touching the board. With 1 s gone, a restart would show
    // as 2.0 instead of 1.0.
    recorder->mergeCompleteAction.Invoke(Info(1, ResourceItemType::Wood, 1));  // another merge mid-period
    EXPECT_EQ(timer->TimeRemaining(), 1.0) << "a running countdown goes on";
    Seconds(1);
    EXPECT_EQ(requests, (Strings{"spawn"}));
    EXPECT_EQ(timer->TimeRemaining(), 2.0) << "restarted for the next item";
}

TEST_F(TimedSpawnTest, TheFractionHookFollowsTheCountdownAndStartsOverAfterASpawn) {
    StartWithHandler({.slotIds = Ids(3)}, 2);
    Seconds(1);
    ASSERT_FALSE(fractions.empty());
    // Checked before the first spawn, because the fraction falls back when the countdown starts
    // over.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    // 1 s of 2 is half. The tolerance equals two frames of this period, as one frame moves the
    // fraction by 1/128.
    EXPECT_NEAR(fractions.back(), 0.5f, 1.0f / 64.0f);
    Seconds(1);
    EXPECT_EQ(requests, (Strings{"spawn"}));
    Seconds(0.5);
    // 0.5 s into the new period of 2 s; a fraction that kept growing would not come back to 0.25.
    EXPECT_NEAR(fractions.back(), 0.25f, 1.0f / 64.0f);
}

}  // namespace
}  // namespace merge_test
