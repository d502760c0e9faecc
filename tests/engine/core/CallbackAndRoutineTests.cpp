/*
 * Exercises two ways the engine calls code back later: subscription lists invoked on demand, and
 * coroutine routines resumed by the frame step. Small behaviours write what they receive into a
 * vector, and the tests compare that vector after an invoke or after engine->Step. The tests move
 * time by hand through Step, which drives both the waits and deferred destruction. Destroy leaves
 * its target alive; the following Step empties the references to it, and the next invoke then
 * skips the dead owner's callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Listener : public Behaviour {
public:
    // Points at a vector owned by the test. Set it before the first call, because both handlers
    // dereference it.
    std::vector<int>* seen = nullptr;
    void Hear(int value) { seen->push_back(value); }
    void HearTwice(int value) { seen->push_back(value * 2); }
};

using CallbackTest = testing_support::EngineTest;

TEST_F(CallbackTest, InvokeWalksASnapshotInSubscriptionOrder) {
    CallbackList<int> list;
    std::vector<std::string> calls;
    // Captured by reference, so the first callback reads the token at call time, after the
    // assignment further down has filled it in.
    CallbackToken second = 0;
    list.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        list.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
        list.Remove(second);
    });
    second = list.Add([&](int) { calls.push_back("second"); });
    list.Add([&](int) { calls.push_back("third"); });
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}))
        << "added during the call waits; removed during the call is not called";
    calls.clear();
    // The list now holds first, third and the callback added during the first invoke; Clear has to
    // drop all three.
    list.Clear();
    list.Invoke(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CallbackTest, MemberCallbacksAreRemovedByObjectAndMemberAndDroppedWithTheirOwner) {
    std::vector<int> seen;
    auto* listener = GameObject::Create("L")->AddComponent<Listener>();
    listener->seen = &seen;
    CallbackList<int> list;
    list.Add(listener, &Listener::Hear);
    list.Add(listener, &Listener::HearTwice);
    // Produces 1 from Hear and 2 from HearTwice. Once Hear is removed, invoking with 2 adds just
    // 4.
    list.Invoke(1);
    EXPECT_TRUE(list.Remove(listener, &Listener::Hear));
    EXPECT_FALSE(list.Remove(listener, &Listener::Hear));
    list.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));

    Destroy(&listener->GetGameObject());
    // Destruction is deferred, so a zero-length frame has to carry it out before the next invoke.
    engine->Step(0);
    list.Invoke(3);
    EXPECT_EQ(seen.size(), 3u) << "a dead owner's callback is skipped";
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(CallbackTest, AThrowingCallbackIsLoggedAndTheRestStillRun) {
    CallbackList<> list;
    int ran = 0;
    // Subscribed first, so the counter behind it proves that the walk goes on past the failure.
    list.Add([] { throw std::runtime_error("broken listener"); });
    list.Add([&] { ++ran; });
    LogCapture log;
    list.Invoke();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken listener"));
}

TEST_F(CallbackTest, RefsEmptyOnlyWhenTheTargetIsReallyDestroyed) {
    auto* object = GameObject::Create("A");
    auto* listener = object->AddComponent<Listener>();
    Ref<GameObject> objectRef(object);
    Ref<Component> asComponent(listener);
    // A handle converted to another type tracks the same object, so it must empty together with
    // the one it came from.
    Ref<Listener> typed = asComponent.As<Listener>();
    EXPECT_TRUE(typed);
    EXPECT_EQ(typed, asComponent);
    Destroy(object);
    EXPECT_TRUE(objectRef);
    engine->Step(0);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(typed);
    EXPECT_TRUE(typed == nullptr);
    // Access through an emptied Ref throws instead of following a stale pointer.
    EXPECT_THROW(typed->Name(), NullReferenceError);
}

// ---- frame routines ----

class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    // Logs after each kind of wait, so the last entry tells which wait has been passed. Code
    // between two waits runs in one go: "real" is followed at once by "inner begin".
    Routine Steps() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame");
        co_await WaitForSeconds{0.5};
        log.push_back("scaled");
        co_await WaitForSecondsRealtime{0.5};
        log.push_back("real");
        co_await Inner();
        log.push_back("after inner");
    }
    Routine Inner() {
        log.push_back("inner begin");
        co_await NextFrame();
        log.push_back("inner end");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine AwaitsAFailure() {
        co_await Throws();
        log.push_back("never");
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("R")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsOnFramesScaledTimeRealTimeAndInnerRoutines) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    struct Expect {
        double frame;
        float timeScale;
        const char* last;
    };
    // Each row is one Step. The scaled wait of 0.5 s has seen 0.3 s after row two and 0.6 s after
    // row three, where it ends. The last row finishes Inner and its caller in the same frame.
    const Expect frames[] = {
        {0.1, 1, "frame"},       {0.3, 1, "frame"}, {0.3, 1, "scaled"},  // 0.6 s scaled passed
        {0.3, 0, "scaled"},                                              // real time moves at scale 0
        {0.3, 0, "inner begin"},                                         // 0.6 s real
        {0.1, 1, "after inner"},
    };
    for (const auto& step : frames) {
        Time::SetTimeScale(step.timeScale);
        engine->Step(step.frame);
        EXPECT_EQ(runner->log.back(), step.last);
    }
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingAndStoppingEndThem) {
    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    engine->Step(0.1);
    // One tick came from StartRoutine itself and one from the frame.
    EXPECT_EQ(runner->log.size(), 2u) << "a disabled component's routine goes on";
    runner->GetGameObject().SetActive(false);
    engine->Step(0.1);
    runner->GetGameObject().SetActive(true);
    engine->Step(0.1);
    EXPECT_EQ(runner->log.size(), 2u) << "deactivation stopped it for good";

    // Ticks at once and again in the next frame, taking the log from 2 to 4. The frame after
    // StopRoutine must add nothing.
    auto handle = runner->StartRoutine(runner->Forever());
    engine->Step(0.1);
    runner->StopRoutine(handle);
    engine->Step(0.1);
    EXPECT_EQ(runner->log.size(), 4u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->AwaitsAFailure());
    runner->StartRoutine(runner->Forever());
    engine->Step(0.1);
    // A second frame shows that the failed routines are not resumed and log no further errors,
    // while Forever keeps running.
    engine->Step(0.1);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u) << "an inner failure ends the routine awaiting it";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "never"), 0);
    EXPECT_EQ(engine->Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    runner->GetGameObject().SetActive(false);
    LogCapture log;
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()).Valid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

}  // namespace
