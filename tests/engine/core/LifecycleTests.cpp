/*
 * Pins down the exact order in which the engine calls components and swaps scenes. Recorder
 * components append each call they receive to one shared event list; a test performs an action or
 * runs a frame, then takes the list and compares it with the expected sequence. Taking empties the
 * list, so each comparison covers what happened since the previous one. Destruction and scene
 * loads are requested first and carried out by a later frame, which is why most tests run a frame
 * between the request and the check. The scene tests add two registered scenes and a listener that
 * writes scene changes into the same list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all recorders and by the listeners the tests add. It lives at file scope, so it can
// still be read after the engine and its objects are gone.
std::vector<std::string> events;

// Writes every lifecycle call it receives as "<object>.<call>".
class Recorder : public Behaviour {
public:
    // Optional hooks, empty by default. Each runs after its call has been noted, so anything the
    // hook causes, even an exception, appears behind the recorder's own entry.
    std::function<void(Recorder&)> onCreate, onStart, onUpdate, onDestroy;

protected:
    void Note(const char* call) { events.push_back(Name() + "." + call); }
    void OnCreate() override {
        Note("Create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnFixedUpdate() override { Note("Fixed"); }
    void OnUpdate() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override { Note("Late"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override {
        Note("Destroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }
    void OnPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnQuit() override { Note("Quit"); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // Fixed steps of a whole second keep them out of every table but their own.
    EngineSettings Settings() override {
        // With frames of 0.01 s it would take about a hundred of them to reach one fixed step.
        EngineSettings settings;
        settings.fixedDeltaTime = 1.0;
        return settings;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives a single test, and shutting down an engine with live recorders writes
        // to it, so leftovers have to go before the next test records.
        events.clear();
    }
    // One frame too short for a fixed step, so tables stay readable.
    void Frame() { engine->Step(0.01); }
    // Hands over the recorded events and leaves an empty list behind.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, CreationRunsInsideAddComponentAndStartWaitsForTheNextFrame) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Events{"A.Create", "A.Enable"}));
    // The first frame starts the component and updates it in the same pass; the second frame shows
    // that Start is not repeated.
    Frame();
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.Late"}));
    Frame();
    EXPECT_EQ(Take(), (Events{"A.Update", "A.Late"}));
}

TEST_F(LifecycleTest, InactiveObjectsDeferCreationToTheirFirstActivation) {
    auto* parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so both recorders are added to an object
    // that is inactive through its parent. P has no recorder, which is why only C appears in the
    // lists.
    parent->SetActive(false);
    auto* child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>();
    auto* disabled = child->AddComponent<Recorder>();
    disabled->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), Events{});

    parent->SetActive(true);
    // The disabled one is created with its object but neither enabled nor started.
    EXPECT_EQ(Take(), (Events{"C.Create", "C.Enable", "C.Create"}));
    Frame();
    EXPECT_EQ(Take(), (Events{"C.Start", "C.Update", "C.Late"}));

    // Enabling calls OnEnable immediately, while Start still waits for the next frame and comes
    // before either recorder's Update. The doubled entries are the two recorders on C.
    disabled->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"C.Enable"}));
    Frame();
    EXPECT_EQ(Take(), (Events{"C.Start", "C.Update", "C.Update", "C.Late", "C.Late"}));
}

TEST_F(LifecycleTest, DisableDeactivateAndDestroyFollowTheTable) {
    struct Step {
        const char* what;
        std::function<void(GameObject&, Recorder&)> act;
        Events expected;
    };
    auto* object = GameObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>();
    // Uses up Create, Enable and Start, so the table sees only what its own steps cause.
    Frame();
    Take();
    Ref<GameObject> handle(object);
    // The rows build on each other: each one starts from the state the row before left behind, so
    // their order matters. Disabling the component and deactivating its object look the same to
    // the recorder.
    const Step steps[] = {
        {"disable component", [](GameObject&, Recorder& r) { r.SetEnabled(false); }, {"A.Disable"}},
        {"frame while disabled", [this](GameObject&, Recorder&) { Frame(); }, {}},
        {"enable again", [](GameObject&, Recorder& r) { r.SetEnabled(true); }, {"A.Enable"}},
        {"deactivate object", [](GameObject& o, Recorder&) { o.SetActive(false); }, {"A.Disable"}},
        {"activate object", [](GameObject& o, Recorder&) { o.SetActive(true); }, {"A.Enable"}},
        {"destroy waits for the end of the frame", [](GameObject& o, Recorder&) { Destroy(&o); }, {}},
    };
    for (const auto& step : steps) {
        step.act(*object, *recorder);
        EXPECT_EQ(Take(), step.expected) << step.what;
    }
    EXPECT_TRUE(handle);
    EXPECT_EQ(GameObject::Find("A"), object) << "a pending destroy is still found";
    // The marked object still gets its full frame, then Disable and Destroy. Start is missing
    // because enabling a component again does not start it a second time.
    Frame();
    EXPECT_EQ(Take(), (Events{"A.Update", "A.Late", "A.Disable", "A.Destroy"}));
    // The raw pointer may no longer be followed here, so the check goes through the Ref and a
    // search by name.
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDisablesThenDestroysTheWholeSubtree) {
    auto* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("C", &parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>();
    Ref<Recorder> childHandle(recorder);
    Frame();
    Take();
    Destroy(parent);
    Frame();
    // The whole subtree is disabled, parent first, before the first Destroy call, so no object in
    // it is destroyed while another is still enabled.
    EXPECT_EQ(Take(), (Events{"P.Update", "C.Update", "P.Late", "C.Late", "P.Disable", "C.Disable",
                              "P.Destroy", "C.Destroy"}));
    EXPECT_FALSE(childHandle);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* object = GameObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> handle(recorder);
    Frame();
    Take();
    Destroy(recorder);
    // Still attached until the end of the frame, just as a destroyed object can still be found by
    // name.
    EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
    Frame();
    EXPECT_EQ(Take(), (Events{"A.Update", "A.Late", "A.Disable", "A.Destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->IsAlive());
}

TEST_F(LifecycleTest, NeverCreatedComponentsGetNoDestroyCall) {
    auto* object = GameObject::Create("A");
    // Deactivated before the component is added, so OnCreate has not run. Without it there is
    // nothing to undo, and neither Disable nor Destroy may be called.
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Destroy(object);
    Frame();
    EXPECT_EQ(Take(), Events{});
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrameNotInsideTheCall) {
    auto* spawner = GameObject::Create("S")->AddComponent<Recorder>();
    bool spawned = false;
    // The flag limits this to a single spawn; otherwise each frame would add another N and the
    // second list would not match.
    spawner->onUpdate = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        GameObject::Create("N")->AddComponent<Recorder>();
    };
    // Drops S.Create and S.Enable, which ran inside AddComponent.
    Take();
    Frame();
    // N is created inside S's update and joins the after-every-frame calls only after it starts.
    EXPECT_EQ(Take(), (Events{"S.Start", "S.Update", "N.Create", "N.Enable", "N.Start", "S.Late", "N.Late"}));
    // N was started in the previous frame, after the update pass and before the late pass, but
    // missed that frame's Update. Its first Update comes here.
    Frame();
    EXPECT_EQ(Take(), (Events{"S.Update", "N.Update", "S.Late", "N.Late"}));
}

TEST_F(LifecycleTest, FixedStepsRunOnScaledTimeWithACap) {
    // Replaces the one-second step from the fixture, so that short frames now reach fixed steps.
    Time::SetFixedDeltaTime(0.02f);
    GameObject::Create("A")->AddComponent<Recorder>();
    // A zero-length frame gets Start out of the way without adding time to the fixed-step
    // remainder.
    engine->Step(0);
    Take();
    // Takes the whole list and counts the fixed steps in it, so each call reports on the frames
    // since the last one.
    auto fixedCount = [&] {
        auto taken = Take();
        return std::count(taken.begin(), taken.end(), "A.Fixed");
    };
    engine->Step(0.05);  // 2.5 steps: two now, half a step carried
    EXPECT_EQ(fixedCount(), 2);
    engine->Step(0.01);  // carried half plus half
    EXPECT_EQ(fixedCount(), 1);
    Time::SetTimeScale(0);
    engine->Step(0.1);
    EXPECT_EQ(fixedCount(), 0);
    Time::SetTimeScale(1);
    // The 10 s are cut to a third of a second, which would still hold 16 steps of 0.02 s; the cap
    // allows 8.
    engine->Step(10.0);  // clamped to the maximum frame time, then to the step cap
    EXPECT_EQ(fixedCount(), 8);
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST_F(LifecycleTest, PlatformEventsReachComponentsAndListenersBeforeTheUpdates) {
    GameObject::Create("A")->AddComponent<Recorder>();
    Frame();
    Take();
    engine->FocusAction.Add([](bool focus) { events.push_back(focus ? "list.Focus" : "list.Blur"); });
    engine->QuitAction.Add([] { events.push_back("list.Quit"); });
    // Posted events are handled at the start of the next frame in the order posted. For each one
    // the components hear it before the list does. Pause has no listener here, so it leaves a
    // single entry.
    engine->PostFocus(false);
    engine->PostPause(true);
    engine->PostQuit();
    Frame();
    EXPECT_EQ(Take(),
              (Events{"A.Blur", "list.Blur", "A.Pause", "A.Quit", "list.Quit", "A.Update", "A.Late"}));
    // The quit request sets a flag; the frame that handled it still ran its updates.
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_FALSE(Application::IsFocused());
}

TEST_F(LifecycleTest, AnExceptionIsLoggedWithTheObjectAndCallAndTheFrameGoesOn) {
    auto* bad = GameObject::Create("Bad")->AddComponent<Recorder>();
    // Bad is created before Good, so its exception comes first and Good.Update proves that the
    // pass went on. Bad itself keeps receiving calls: its Late must appear in the same frame.
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    GameObject::Create("Good")->AddComponent<Recorder>();
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in OnUpdate of Bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    auto taken = Take();
    EXPECT_NE(std::find(taken.begin(), taken.end(), "Good.Update"), taken.end());
    EXPECT_NE(std::find(taken.begin(), taken.end(), "Bad.Late"), taken.end());
}

TEST_F(LifecycleTest, EngineShutdownDisablesAndDestroysEverything) {
    GameObject::Create("A")->AddComponent<Recorder>();
    auto* kept = GameObject::Create("K");
    kept->AddComponent<Recorder>();
    KeepAcrossSceneLoads(kept);
    Frame();
    Take();
    // Destroying the engine also ends objects kept across scene loads. Each object is disabled and
    // destroyed before the next one, with the persistent K last.
    engine.reset();
    EXPECT_EQ(Take(), (Events{"A.Disable", "A.Destroy", "K.Disable", "K.Destroy"}));
}

// ---- scenes ----

class SceneTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        // Registration order gives the index, so LoadScene(0) means this scene. The scene's name
        // is the last part of the path, and loading accepts either form.
        SceneManager::RegisterScene("Scenes/First", [](const std::string&) {
            auto* root = GameObject::Create("F1");
            root->AddComponent<Recorder>();
            GameObject::Create("F1child", &root->GetTransform())->AddComponent<Recorder>();
            GameObject::Create("F2")->AddComponent<Recorder>();
            return true;
        });
        SceneManager::RegisterScene("Scenes/Second", [](const std::string&) {
            GameObject::Create("S1")->AddComponent<Recorder>();
            return true;
        });
        // Writes the names of both scenes. A previous scene that is missing or already unloaded
        // has an empty name, as in "changed ->First".
        SceneManager::ActiveSceneChangedAction().Add([](Scene previous, Scene next) {
            events.push_back("changed " + previous.Name() + "->" + next.Name());
        });
    }
};

TEST_F(SceneTest, LoadsAreDeferredAndTheNotificationComesAfterCreationBeforeStart) {
    // The request alone creates nothing; the scene is built during the next frame, and its objects
    // are started one frame later.
    SceneManager::LoadScene(0);
    EXPECT_EQ(Take(), Events{});
    Frame();
    EXPECT_EQ(Take(), (Events{"F1.Create", "F1.Enable", "F1child.Create", "F1child.Enable", "F2.Create",
                              "F2.Enable", "changed ->First"}));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First");
    auto roots = SceneManager::ActiveScene().RootObjects();
    // F1child hangs below F1 and does not count as a root.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "F1");
    Frame();
    EXPECT_EQ(Take(), (Events{"F1.Start", "F1child.Start", "F2.Start", "F1.Update", "F1child.Update",
                              "F2.Update", "F1.Late", "F1child.Late", "F2.Late"}));
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("First");
    Frame();
    auto* kept = GameObject::Create("K");
    kept->AddComponent<Recorder>();
    KeepAcrossSceneLoads(kept);
    // Starts the scene's recorders and K, so the frame under test holds no Start calls.
    Frame();
    Take();
    SceneManager::LoadScene("Scenes/Second");
    Frame();
    // The old scene gets a last full frame and is then taken down root by root: F1 with its child
    // is finished before F2 is touched. K has no Disable or Destroy, since it no longer belongs to
    // that scene.
    EXPECT_EQ(Take(),
              (Events{"F1.Update", "F1child.Update", "F2.Update", "K.Update", "F1.Late", "F1child.Late",
                      "F2.Late", "K.Late", "F1.Disable", "F1child.Disable", "F1.Destroy", "F1child.Destroy",
                      "F2.Disable", "F2.Destroy", "S1.Create", "S1.Enable", "changed ->Second"}));
    EXPECT_EQ(GameObject::Find("K"), kept);
    EXPECT_TRUE(kept->GetScene().IsPersistent());
    // The persistent scene that holds K is not part of this count.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneTest, ReloadingTheActiveSceneBuildsItAnew) {
    SceneManager::LoadScene("Second");
    Frame();
    // A Ref tells the old S1 from the new one. Comparing raw pointers would not, because the new
    // object may be given the old address.
    Ref<GameObject> first(GameObject::Find("S1"));
    Take();
    SceneManager::LoadScene(SceneManager::ActiveScene().Name());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("S1"), nullptr);
    auto taken = Take();
    // The replaced scene is already unloaded when a single load announces the new one.
    EXPECT_EQ(taken.back(), "changed ->Second");
}

TEST_F(SceneTest, ObjectsCreatedInsideTheNotificationJoinTheNewSceneAndStartInItsFirstFrame) {
    // Added behind the fixture's listener. Late is created after S1, so it follows S1 in each pass
    // of the next frame.
    SceneManager::ActiveSceneChangedAction().Add(
        [](Scene, Scene) { GameObject::Create("Late")->AddComponent<Recorder>(); });
    SceneManager::LoadScene("Second");
    Frame();
    auto* late = GameObject::Find("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetScene(), SceneManager::ActiveScene());
    Take();
    Frame();
    EXPECT_EQ(Take(), (Events{"S1.Start", "Late.Start", "S1.Update", "Late.Update", "S1.Late", "Late.Late"}));
}

TEST_F(SceneTest, AdditiveAndAsyncLoads) {
    SceneManager::LoadScene("First");
    Frame();
    auto operation = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    EXPECT_FALSE(operation->IsDone());
    bool completed = false;
    operation->CompletedAction.Add([&](AsyncOperation&) { completed = true; });
    Frame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(completed);
    // An additive load leaves First in place, whereas the single load further down replaces both
    // scenes and brings the count back to 1.
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First") << "an additive load keeps the active scene";
    EXPECT_EQ(operation->scene.Name(), "Second");

    auto waiting = SceneManager::LoadSceneAsync("Second");
    // Holds the load just before activation: the operation stays unfinished at progress 0.9
    // however many frames pass, until the flag is set again.
    waiting->allowSceneActivation = false;
    Frame();
    EXPECT_FALSE(waiting->IsDone());
    EXPECT_FLOAT_EQ(waiting->Progress(), 0.9f);
    waiting->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    LogCapture log;
    auto operation = SceneManager::LoadSceneAsync("Nowhere");
    // A refused load still returns an operation, already done and marked as failed, so callers
    // waiting on it are released without a frame.
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, OnlyRootObjectsMoveToThePersistentScene) {
    auto* root = GameObject::Create("R");
    auto* child = GameObject::Create("C", &root->GetTransform());
    LogCapture log;
    // Moving a child alone would tear it from its parent's scene, so the call logs a warning and
    // changes nothing.
    KeepAcrossSceneLoads(child);
    EXPECT_FALSE(child->GetScene().IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "root"));
    KeepAcrossSceneLoads(root);
    EXPECT_TRUE(root->GetScene().IsPersistent());
    EXPECT_TRUE(child->GetScene().IsPersistent()) << "descendants move with their root";
}

}  // namespace
