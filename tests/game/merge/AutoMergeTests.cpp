/*
 * Runs an AutoMerger on a small headless board and checks when it merges, what it reports and how
 * its boost survives pauses and scene changes. Two timers matter: a lifespan timer kept by
 * OfflineTimerManager under a key, which outlives the board, and a frequency timer whose
 * completions trigger merges and which goes with the merger. A test builds the board through
 * StartWithMerger, asks for a boost or plants a saved one beforehand, then steps frames or pushes
 * a timer forward directly. Results come back through the detector's strings, the event counters
 * and the list of reported seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/AutoMerger.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/TimedSpawnItemHandler.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Merge::AutoMerger;
using Zelk::General::SetTimer;
using Zelk::IdleTime::OfflineTimerManager;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

constexpr double Frame = 1.0 / 64.0;  // seconds; exact in binary, so a tick lands on a whole frame
constexpr int FramesPerSecond = 64;
// The merger looks its lifespan timer up under this same key, which is how a test can plant a
// saved boost before any merger exists.
constexpr const char* Key = AutoMerger::AutoMergeOfflineTimerKey;

// Notes every merge the bus hears of, as "first into second".
class DetectRecorder : public Merge::MergeboardBehaviour {
public:
    Strings detected;
    void OnMergeDetected(const Merge::MergeDetectedInfo& info) override {
        // The text is built during the callback, so the entries keep the levels and slots from
        // before the merge and stay readable once the items are gone.
        detected.push_back(BusRecorder::Describe(*info.MergeItem1()->MergeItemInfo()) + " into " +
                           BusRecorder::Describe(*info.MergeItem2()->MergeItemInfo()) +
                           (info.MoveItem1ToItem2BeforeMerge() ? " moving" : ""));
    }
};

class AutoMergeTest : public MergeBoardTest {
protected:
    // The board with an auto-merger last, its hooks noted; started unless the merger is to be inactive.
    void StartWithMerger(const BoardOptions& options, bool mergerActive = true) {
        // A test may call this again after destroying its first board; slots and counts left from
        // that board must go before the new one is built.
        slots.clear();
        activations = deactivations = 0;
        secondsTold.clear();
        Build(options);
        detector = Add<DetectRecorder>("Detector");
        merger = Add<AutoMerger>("Auto Merger");
        // The listeners go on before the first frame because a saved boost resumes within it;
        // added later, they would miss that activation and its first report of seconds.
        merger->activatedEvent.AddListener([this] { ++activations; });
        merger->deactivatedEvent.AddListener([this] { ++deactivations; });
        merger->lifespanTimerUpdatedEvent.AddListener(
            [this](int seconds) { secondsTold.push_back(seconds); });
        // Deactivated before any frame runs, so the merger gets no chance to start by itself.
        if (!mergerActive) merger->GetGameObject().SetActive(false);
        // This frame also counts against a saved lifespan timer, which is why a boost planted with
        // 30 s left is expected at 30 - 1/64 afterwards.
        Frames(1, Frame);
    }

    // The cast drops part frames, so pass multiples of 1/64 s: 5.5 gives exactly 352 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * FramesPerSecond), Frame); }

    // Asks the manager by key rather than going through the merger, so it also works while no
    // merger exists.
    static SetTimer* Lifespan() {
        SetTimer* timer = nullptr;
        OfflineTimerManager::TryGetTimer(Key, timer);
        return timer;
    }

    DetectRecorder* detector = nullptr;
    // Dies with the board; after a test destroys the board this pointer must not be used until
    // StartWithMerger sets it again.
    AutoMerger* merger = nullptr;
    int activations = 0;
    int deactivations = 0;
    Ints secondsTold;
};

TEST_F(AutoMergeTest, EachTickMergesTheFirstPairInSlotOrderGlidingTheFirstIntoTheSecond) {
    StartWithMerger(
        {.slotIds = Ids(4),
         .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::PurpleBerry, 1),
                          Info(0, ResourceItemType::Wood, 2), Info(0, ResourceItemType::PurpleBerry, 3)}});
    merger->EnableAutoMerge(0);
    ASSERT_NE(Lifespan(), nullptr);
    EXPECT_EQ(Lifespan()->GetTimerDuration(), 60.0f) << "0 asks for the default 60 s";
    EXPECT_EQ(Lifespan()->TimeRemaining(), 60.0);
    EXPECT_TRUE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(secondsTold, (Ints{60}));

    // 63 frames come to 63/64 s, one frame short of the first tick; the next frame completes it.
    // This pins the default tick at one second.
    Frames(FramesPerSecond - 1, Frame);
    EXPECT_TRUE(detector->detected.empty());
    Frames(1, Frame);
    EXPECT_EQ(detector->detected, (Strings{"Wood 0@0 into Wood 0@2 moving"}));
    Seconds(1);
    EXPECT_EQ(detector->detected,
              (Strings{"Wood 0@0 into Wood 0@2 moving", "PurpleBerry 0@1 into PurpleBerry 0@3 moving"}));
    Seconds(3);  // nothing left to merge: Wood 1 stands alone and PurpleBerry 1 is its last level
    EXPECT_EQ(detector->detected.size(), 2u);
    EXPECT_EQ(Board(), (Strings{"-", "-", "Wood 1@2", "PurpleBerry 1@3"}));
    EXPECT_TRUE(merger->frequencyTimer->TimerIsActive()) << "ticks go on while the boost lasts";
}

// The tick keeps the time a long frame ran past it, so a boost makes as many merges as it has whole
// ticks whatever the frame rate.
TEST_F(AutoMergeTest, ATwelveSecondBoostAtOneSecondTicksMakesTwelveMergesAtAnyFrameRate) {
    // At 0.3 s, 41 frames make 12.3 s. A tick that threw away its overshoot would come only every
    // fourth frame, at 1.2 s, and give ten merges instead of twelve.
    for (double frame : {1.0 / 64.0, 0.1, 0.3, 1.0 / 3.0}) {
        std::vector<std::shared_ptr<Merge::MergeItemInfo>> items;
        // Twenty of each resource at level 0 make twenty pairs, so twelve ticks cannot run out of
        // merges.
        for (int i = 0; i < 40; ++i)
            items.push_back(Info(0, i % 2 ? ResourceItemType::Stone : ResourceItemType::Wood, i));
        StartWithMerger({.slotIds = Ids(40), .defaultItems = items});
        merger->EnableAutoMerge(12);
        // Past the end by less than a tick.
        Frames(static_cast<int>(12.5 / frame), frame);
        EXPECT_FALSE(AutoMerger::IsAutoMerging()) << frame << " s frames";
        EXPECT_EQ(detector->detected.size(), 12u) << frame << " s frames";
        // gtest sets the fixture up once per test, so each round rebuilds it by hand. Ending on
        // SetUp leaves a live fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(AutoMergeTest, TicksSkipItemsBeingDraggedOrOnTheirWayOut) {
    struct Case {
        const char* name;
        int dragged;    // slot whose item is being dragged
        int vanishing;  // slot whose item is destroyed at the end of the frame; -1 for none
        Strings expected;
    };
    const Case cases[] = {
        {"first dragged", 0, -1, {"Wood 0@1 into Wood 0@2 moving"}},
        {"second dragged", 1, -1, {"Wood 0@0 into Wood 0@2 moving"}},
        {"dragged and vanishing", 0, 1, {"Wood 0@2 into Wood 0@3 moving"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartWithMerger(
            {.slotIds = Ids(4),
             .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1),
                              Info(0, ResourceItemType::Wood, 2), Info(0, ResourceItemType::Wood, 3)}});
        merger->EnableAutoMerge(10);
        engine::PointerEventData data;
        slots[c.dragged]->OccupiedMergeItem()->OnDrag(data);
        // Destruction waits for the end of the frame, so the item still sits in its slot when the
        // tick looks for a pair.
        if (c.vanishing >= 0) engine::Destroy(&slots[c.vanishing]->OccupiedMergeItem()->GetGameObject());
        // Takes the whole one-second tick off at once without running a frame, which would carry
        // out the pending destruction and leave nothing to skip.
        merger->frequencyTimer->IncrementRemainingTime(-1.0f);  // the tick, now
        EXPECT_EQ(detector->detected, c.expected);
    }
}

TEST_F(AutoMergeTest, ARefreshKeepsTheRemainingTimeAndTheBoostEndsAfterItsLifespan) {
    StartWithMerger({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    int ticks = 0;
    merger->EnableAutoMerge(10);
    // One item can never pair, so ticks are counted on the timer itself rather than by merges.
    merger->frequencyTimer->TimerCompleteAction.Add([&] { ++ticks; });
    Seconds(4);
    EXPECT_EQ(secondsTold, (Ints{10, 9, 8, 7, 6}));

    // Asked for with 6 s left: the duration becomes 30 but the remaining time stays 6, and the
    // activated event fires a second time without a deactivation between.
    merger->EnableAutoMerge(30);
    EXPECT_EQ(Lifespan()->TimeRemaining(), 6.0);
    EXPECT_EQ(Lifespan()->GetTimerDuration(), 30.0f);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(secondsTold.back(), 6) << "the display shows what is left, not the duration asked for";

    // 4 + 5.5 = 9.5 s since the boost began, so nine ticks have passed and half a second is left.
    // The next whole second carries it past the end at 10 s.
    Seconds(5.5);
    EXPECT_TRUE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(deactivations, 0);
    EXPECT_EQ(ticks, 9) << "a board with no pair keeps ticking";
    Seconds(1);
    EXPECT_FALSE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(merger->frequencyTimer->TimerIsActive());
    EXPECT_EQ(merger->frequencyTimer->TimeRemaining(), 0.0);
    const int ticksAtEnd = ticks;
    Seconds(3);
    EXPECT_EQ(ticks, ticksAtEnd) << "no ticks once the boost is over";

    merger->EnableAutoMerge(30);  // an ended boost starts over from the full duration
    EXPECT_EQ(Lifespan()->TimeRemaining(), 30.0);
    EXPECT_TRUE(merger->frequencyTimer->TimerIsActive());
    EXPECT_EQ(secondsTold.back(), 30);
}

TEST_F(AutoMergeTest, AnInactiveMergerIgnoresRequestsAndDoesNotResumeASavedBoost) {
    SetTimer* saved = OfflineTimerManager::CreateAndStartTimer(Key, 60, 30);
    StartWithMerger({.slotIds = Ids(2)}, false);
    merger->Initialize();  // even when told to start while inactive
    merger->EnableAutoMerge(5);
    EXPECT_FALSE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(merger->lifespanTimer);
    // Had the request for 5 s got through, the duration would read 5.
    EXPECT_EQ(saved->GetTimerDuration(), 60.0f);
    EXPECT_NEAR(saved->TimeRemaining(), 30.0 - Frame, 1e-9) << "counting on, untouched";
}

TEST_F(AutoMergeTest, ASavedBoostResumesAtStartAndEndsWithoutMergesWhenTheTimeAwayUsesItUp) {
    SetTimer* saved = OfflineTimerManager::CreateAndStartTimer(Key, 60, 30);
    StartWithMerger(
        {.slotIds = Ids(3),
         .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1)}});
    EXPECT_EQ(merger->lifespanTimer.Get(), saved);
    EXPECT_TRUE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(secondsTold.front(), 30);
    EXPECT_NEAR(saved->TimeRemaining(), 30.0 - Frame, 1e-9) << "resumed, not restarted";

    // About 30 s are left, so this ends the boost in one step. Less than one tick has been played,
    // so the two Wood items, a valid pair, must stay unmerged.
    saved->IncrementRemainingTime(-40.0f);  // what the catch-up for 40 s away does
    EXPECT_FALSE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(deactivations, 1);
    Seconds(2);
    EXPECT_TRUE(detector->detected.empty());
}

TEST_F(AutoMergeTest, ASavedBoostThatHasEndedIsNotResumedButIsTheOneANewBoostRestarts) {
    SetTimer* saved = OfflineTimerManager::CreateAndStartTimer(Key, 60, 30);
    // Uses up all 30 s before a merger exists, leaving a finished timer under the key.
    saved->IncrementRemainingTime(-30.0f);
    StartWithMerger({.slotIds = Ids(2)});
    EXPECT_FALSE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(activations, 0);
    merger->EnableAutoMerge(20);
    // The finished timer is reused rather than replaced, so pointers to it stay valid.
    EXPECT_EQ(Lifespan(), saved);
    EXPECT_EQ(saved->TimeRemaining(), 20.0);
}

TEST_F(AutoMergeTest, AMergerGoneWithItsSceneLeavesTheLifespanTimerAndTheNextOneResumesIt) {
    StartWithMerger({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    merger->EnableAutoMerge(10);
    SetTimer* lifespan = Lifespan();
    Seconds(2);
    engine::Destroy(board);
    // The destruction is carried out in this frame, which also takes 1/64 s off the lifespan.
    Frames(1, Frame);
    EXPECT_EQ(engine::GameObject::Find("AutoMergeFrequencyTimer"), nullptr)
        << "the tick timer goes with its merger";
    ASSERT_EQ(Lifespan(), lifespan) << "the lifespan outlives the scene";
    // The merger must take its listeners off as it goes, since the timer lives on and would
    // otherwise call into a destroyed object in the seconds that follow.
    EXPECT_EQ(lifespan->TimerCompleteAction.Count(), 0u);
    EXPECT_EQ(lifespan->SecondsRemainingUpdatedAction.Count(), 0u);
    Seconds(3);  // whole seconds go by with nobody listening

    StartWithMerger({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    EXPECT_TRUE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(activations, 1);
    Seconds(6);
    // 10 - 2 - 3 s, less the odd frames, leaves just under 5, and a part second is reported
    // rounded up, so the new merger starts at 5.
    EXPECT_EQ(secondsTold, (Ints{5, 4, 3, 2, 1, 0})) << "told once each, by one subscription";
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(AutoMerger::IsAutoMerging());
}

TEST_F(AutoMergeTest, DataTunesBothFeaturesAndAButtonHookStartsABoost) {
    Build({.slotIds = Ids(2)});
    engine::LogCapture log;
    // Numbers such as "spawnTimer": 11 and "target": 1 refer to ids within this document: the
    // handler gets the SetTimer beside it, and the slot's event calls the AutoMerger on the root.
    auto source = engine::Template::FromDocument(engine::Json::parse(R"({"root": {"id": 1, "name": "Boost",
        "components": [{"type": "AutoMerger", "id": 2, "autoMergeFrequency": 0.5, "defaultDurationInSeconds": 45}],
        "children": [
          {"id": 10, "name": "Spawner", "components": [
             {"type": "SetTimer", "id": 11, "timerDuration": 30},
             {"type": "TimedSpawnItemHandler", "id": 12, "spawnOnIdleReturn": false, "spawnTimer": 11}]},
          {"id": 20, "name": "Button", "components": [
             {"type": "MergeSlot", "id": 21, "slotId": 99, "noHighlightEvent": [
                {"target": 1, "component": "AutoMerger", "operation": "EnableAutoMerge",
                 "argument": {"int": 0}}]}]}]}})"),
                                                 "boost template");
    ASSERT_NE(source, nullptr);
    engine::GameObject* boost = engine::Instantiate(*source, &board->GetTransform());
    ASSERT_NE(boost, nullptr);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty())
        << log.Messages(engine::LogLevel::Error).front();
    Frames(1, Frame);
    auto* autoMerger = boost->GetComponent<AutoMerger>();
    auto* spawnHandler = boost->GetComponentInChildren<Merge::TimedSpawnItemHandler>();
    ASSERT_NE(spawnHandler, nullptr);
    EXPECT_FALSE(spawnHandler->spawnOnIdleReturn);
    ASSERT_TRUE(spawnHandler->spawnTimer);
    EXPECT_EQ(spawnHandler->spawnTimer->GetTimerDuration(), 30.0f);
    EXPECT_TRUE(spawnHandler->spawnTimer->TimerIsActive());

    // Raises noHighlightEvent, whose hook calls EnableAutoMerge(0); the 0 selects the default
    // duration, here 45 from the data instead of 60.
    boost->GetComponentInChildren<Merge::MergeSlot>()->SetToNoHighlight();
    EXPECT_TRUE(AutoMerger::IsAutoMerging());
    EXPECT_EQ(Lifespan()->TimeRemaining(), 45.0);
    EXPECT_EQ(autoMerger->frequencyTimer->GetTimerDuration(), 0.5f);
}

}  // namespace
}  // namespace merge_test
