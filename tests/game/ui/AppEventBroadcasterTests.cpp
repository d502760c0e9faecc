/*
 * Drives the application-wide event lists and the main-thread callback queue by stepping a test
 * engine frame by frame. Each test adds lambdas to the static lists of AppEventBroadcaster, or
 * hands them to ThreadSafeCallbackController, then calls Frames and reads the counters or vectors
 * those lambdas filled. The lambdas capture locals by reference, so the frames that run them have
 * to come before the test body ends. The last test uses the same stepping to watch a limiter
 * switch another component on and off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/AppEventBroadcaster.h"
#include "game/ui/LimitComponentUpdateFrames.h"
#include "game/ui/ThreadSafeCallbackController.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Zelk::General::AppEventBroadcaster;
using Zelk::General::LimitComponentUpdateFrames;
using Zelk::General::ThreadSafeCallbackController;

namespace {

class AppEventTest : public testing_support::GameTest {
protected:
    // Scenes are registered under a "Scenes/" path but loaded by short name, and both have to be
    // registered before a load asks for them. The single frame matters: the first test adds its
    // listener after it and still expects to hear the first scene's start.
    void SetUp() override {
        GameTest::SetUp();
        SceneManager::RegisterScene("Scenes/One", [](const std::string&) { return true; });
        SceneManager::RegisterScene("Scenes/Two", [](const std::string&) { return true; });
        SceneManager::LoadScene("One");
        Frames(1);
    }
};

TEST_F(AppEventTest, OneCarrierIsKeptAcrossLoadsAndEachSceneStartsOnceWithoutLeftovers) {
    int starts = 0;
    AppEventBroadcaster::SceneStartAction.Add([&] { ++starts; });
    Frames(1);
    EXPECT_EQ(starts, 1) << "the first scene's start is told in its first frame";
    // The count of 2 is the total for both scenes, so the extra frames also show that the second
    // scene's start isn't told again.
    Zelk::SceneLoader::LoadScene("Two");
    Frames(3);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(GameObject::Find("StartTrigger"), nullptr);
    // Counting by name in the persistent scene catches a second carrier made by the load, which a
    // plain Find would hide by returning one object.
    auto persistent = SceneManager::PersistentScene().RootObjects();
    EXPECT_EQ(std::count_if(persistent.begin(), persistent.end(),
                            [](GameObject* o) { return o->Name() == "AppEventBroadcaster"; }),
              1);
}

TEST_F(AppEventTest, PlatformEventsReachTheLists) {
    // All three lists write into one vector, so the check covers the order across lists as well as
    // the values. The pause and the resume posted before the same frame must both arrive rather
    // than cancel out.
    std::vector<std::string> told;
    AppEventBroadcaster::ApplicationFocusAction.Add([&](bool f) { told.push_back(f ? "focus" : "blur"); });
    AppEventBroadcaster::ApplicationPauseAction.Add([&](bool p) { told.push_back(p ? "pause" : "resume"); });
    AppEventBroadcaster::ApplicationQuitAction.Add([&] { told.push_back("quit"); });
    engine->PostFocus(false);
    engine->PostPause(true);
    engine->PostPause(false);
    engine->PostQuit();
    Frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
}

TEST_F(AppEventTest, UpdateListenersAddedWhileToldWaitAndSelfRemovingOnesAreNotToldAgain) {
    int added = 0, once = 0;
    CallbackToken selfRemoving = 0;
    bool subscribed = false;
    AppEventBroadcaster::UpdateAction.Add([&] {
        // Without this guard a listener would be added on every update, and after three frames
        // added would be 3 (0, then 1, then 2 more) instead of 2.
        if (subscribed) return;
        subscribed = true;
        AppEventBroadcaster::UpdateAction.Add([&] { ++added; });
    });
    // The lambda reads the token by reference when it runs, which is after Add has returned and
    // stored it; capturing by value would keep the initial 0.
    selfRemoving = AppEventBroadcaster::UpdateAction.Add([&] {
        ++once;
        AppEventBroadcaster::UpdateAction.Remove(selfRemoving);
    });
    Frames(1);
    EXPECT_EQ(added, 0);
    Frames(2);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(once, 1);
}

// Asks from its start and from every update, noting the frames asked in and run in.
class AsksEveryFrame : public engine::Behaviour {
public:
    // Pairs of the frame a callback was asked for in and the frame it ran in. A request still
    // waiting leaves no entry.
    std::vector<std::pair<std::int64_t, std::int64_t>> askedAndRan;
    void Ask() {
        // The frame number is copied when asking, while the second one is read inside the
        // callback. The callback holds a bare this, so the component has to outlive its requests.
        std::int64_t asked = Time::FrameCount();
        ThreadSafeCallbackController::CallbackOnThreadSafe(
            [this, asked] { askedAndRan.emplace_back(asked, Time::FrameCount()); });
    }

protected:
    void OnStart() override { Ask(); }
    void OnUpdate() override { Ask(); }
};

TEST_F(AppEventTest, ACallbackAskedForOnTheMainThreadRunsInALaterFrameNeverTheSameOne) {
    // Made before the broadcaster's scene object runs its update, and asking during the start too.
    auto* asker = GameObject::Create("Asker")->AddComponent<AsksEveryFrame>();
    Frames(4);
    // Guards the loop below, which would pass without checking anything if no callback had run.
    ASSERT_GE(asker->askedAndRan.size(), 3u);
    for (auto [asked, ran] : asker->askedAndRan) EXPECT_GT(ran, asked) << "asked in frame " << asked;
}

TEST_F(AppEventTest, CallbacksFromOtherThreadsRunOnceEachOnTheMainThreadNextFrameInOrder) {
    std::vector<int> order;
    // Taken before the requests so the last check can show that running them leaves no extra
    // update listener behind.
    const std::size_t othersListening = AppEventBroadcaster::UpdateAction.Count();
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    constexpr int threads = 4, perThread = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // The value encodes its source: thread 2 with i = 7 pushes 2007. That stays
                // unambiguous while perThread is below 1000. The vector and the flag have no lock,
                // relying on the callbacks running on one thread.
                ThreadSafeCallbackController::CallbackOnThreadSafe([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    order.push_back(t * 1000 + i);
                });
            }
        });
    }
    // Joining first means all 200 requests are in before the frame, so an empty vector here shows
    // that asking alone runs nothing.
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
    Frames(1);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_TRUE(allOnMain);
    // Each thread's registrations keep their order.
    std::vector<int> last(threads, -1);
    // For 2007 the thread is 2 and the index 7, which must exceed the last index seen from thread
    // 2. Starting at -1 lets index 0 pass. Order between threads is left open, since it depends on
    // scheduling.
    for (int value : order) {
        EXPECT_GT(value % 1000, last[value / 1000]);
        last[value / 1000] = value % 1000;
    }
    Frames(1);
    EXPECT_EQ(order.size(), static_cast<std::size_t>(threads * perThread)) << "each runs once";
    EXPECT_EQ(AppEventBroadcaster::UpdateAction.Count(), othersListening);
}

TEST_F(AppEventTest, LimitComponentUpdateFramesRunsTheTargetOneFrameInN) {
    auto* object = GameObject::Create("Throttled");
    auto* target = object->AddComponent<Behaviour>();
    auto* limiter = object->AddComponent<LimitComponentUpdateFrames>();
    limiter->limitComponent = target;
    limiter->inactiveFramesBeforeUpdate = 3;
    // With a setting of 3 the target is off for two frames and on for the third. Six frames cover
    // two rounds, so the count is also seen to start over.
    const bool expected[] = {false, false, true, false, false, true};
    for (bool enabled : expected) {
        Frames(1);
        EXPECT_EQ(target->Enabled(), enabled);
    }
}

}  // namespace
