// The order of a frame's stages, pinned on two frames that hold every kind of call: a platform event,
// pointer events, fixed steps (two, then one) with their contacts, a frame routine, clip events, a
// destroy and a scene load drawn first after its start calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using Log = std::vector<std::string>;

// Writes the calls its object hears into the shared log, as "name.call".
class StageLog : public engine::Behaviour {
public:
    Log* log = nullptr;
    std::function<void()> onFirstUpdate;

    void Note(const std::string& call) { log->push_back(GetGameObject().Name() + "." + call); }
    void ClipEvent() { Note("clip event"); }
    engine::Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame();
            Note("routine");
        }
    }

protected:
    void OnCreate() override {
        if (log) Note("create");
    }
    void OnStart() override { Note("start"); }
    void OnFocus(bool focus) override { Note(focus ? "focus" : "blur"); }
    void OnFixedUpdate() override { Note("fixed update"); }
    void OnTriggerEnter(engine::Collider&) override { Note("trigger enter"); }
    void OnTriggerStay(engine::Collider&) override { Note("trigger stay"); }
    void OnUpdate() override {
        Note("update");
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
    }
    void OnLateUpdate() override { Note("late update"); }
};

class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    Log* log = nullptr;
    void OnPointerDown(engine::PointerEventData&) override {
        log->push_back(GetGameObject().Name() + ".pointer down");
    }
    void OnPointerUp(engine::PointerEventData&) override {
        log->push_back(GetGameObject().Name() + ".pointer up");
    }
};

class DestroyLog : public engine::Component {
public:
    Log* log = nullptr;

protected:
    void OnDestroy() override { log->push_back(GetGameObject().Name() + ".destroy"); }
};

// What the host draws with: it notes how many scenes there are to draw.
class DrawLog final : public engine::IFrameDrawer {
public:
    explicit DrawLog(Log& log) : log(log) {}
    void DrawFrame() override {
        log.push_back("draw, scenes: " + std::to_string(engine::SceneManager::SceneCount()));
    }

private:
    Log& log;
};

class FrameOrderTest : public testing_support::EngineTest {
protected:
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.fixedDeltaTime = 0.25;   // seconds; two steps in the first frame, one in the second
        settings.maximumDeltaTime = 1.0;  // seconds; the first frame is not cut short
        return settings;
    }

    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes(registry);
        registry.Class<StageLog>("StageLog")
            .Base<engine::Behaviour>()
            .Operation("ClipEvent", &StageLog::ClipEvent);
        engine::TypeRegistry::Install(&registry);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TypeRegistry::Install(nullptr);
    }

    engine::TypeRegistry registry;
};

// Two frames of 0.5 s and 0.25 s: an animator playing a clip with events at 0.1 s and 0.6 s tells one
// in each frame.
std::shared_ptr<engine::AnimatorController> ClipEventEachFrame() {
    auto clip = engine::ReadAnimationClip(engine::Json::parse(R"({"length": 10.0, "events": [
        {"time": 0.1, "operation": "ClipEvent"}, {"time": 0.6, "operation": "ClipEvent"}]})"),
                                          "Stages.anim.json", "Stages");
    auto controller = engine::ReadAnimatorController(
        engine::Json::parse(R"({"layers": [{"name": "Base Layer", "states": [{"name": "Play"}]}]})"),
        "Stages.controller.json");
    controller->layers[0].states[0].clip = clip;
    return controller;
}

TEST_F(FrameOrderTest, TwoFramesRunEveryStageInTheWrittenOrder) {
    Log log;
    engine->StageAction.Add([&log](engine::FrameStage stage) {
        log.push_back("[" + std::string(engine::FrameStageName(stage)) + "]");
    });

    // A: in a trigger zone from the start, animated, running a routine; its first update destroys V
    // and loads a scene of B beside this one.
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->size = glm::vec3(2.0f);
    auto* a = engine::GameObject::Create("A");
    a->AddComponent<engine::BoxCollider>();
    a->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* recorder = a->AddComponent<StageLog>();
    recorder->log = &log;
    a->AddComponent<engine::Animator>()->controller = ClipEventEachFrame();
    recorder->StartRoutine(recorder->EveryFrame());
    auto* victim = engine::GameObject::Create("V");
    victim->AddComponent<DestroyLog>()->log = &log;
    engine::SceneManager::RegisterScene("Scenes/Beside", [&log](const std::string&) {
        // Its creation call waits until the scene's objects are all there, so the log is set by then.
        engine::GameObject::Create("B")->AddComponent<StageLog>()->log = &log;
        return true;
    });
    recorder->onFirstUpdate = [victim] {
        engine::Destroy(victim);
        engine::SceneManager::LoadScene("Beside", engine::LoadSceneMode::Additive);
    };

    // A button under the mouse, pressed before the first frame and released before the second.
    auto& canvas = ui_test::AddCanvas("Canvas");
    auto& button = ui_test::AddImage(canvas.GetGameObject(), "Button", {}, engine::Color::White);
    button.GetGameObject().AddComponent<PointerLog>()->log = &log;
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    const glm::vec2 middle(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);

    DrawLog draw(log);
    engine->PostFocus(false);
    engine::InputFeed::SetMouse(middle);
    engine::InputFeed::PressMouseButton(0);
    engine::InputFeed::NextFrame();
    log.push_back("-- frame 1");
    engine->Step(0.5, &draw);
    engine::InputFeed::ReleaseMouseButton(0);
    engine::InputFeed::NextFrame();
    log.push_back("-- frame 2");
    engine->Step(0.25, &draw);

    // clang-format off
    const Log expected = {
        "-- frame 1",
        "[platform events]", "A.blur", "A.start",
        "[pointer events]", "Button.pointer down",
        "[fixed steps]",
        "[fixed update]", "A.fixed update",
        "[physics]", "A.trigger enter",
        "[fixed update]", "A.fixed update",
        "[physics]", "A.trigger stay",
        "[update]", "A.update",
        "[routines]", "A.routine",
        "[animators]", "A.clip event",
        "[late update]", "A.late update",
        "[UI layout]",
        "[audio]",
        "[end of frame]", "V.destroy",
        "[drawing]", "draw, scenes: 1",
        "[scene load]", "B.create",
        "-- frame 2",
        "[platform events]", "B.start",
        "[pointer events]", "Button.pointer up",
        "[fixed steps]",
        "[fixed update]", "A.fixed update", "B.fixed update",
        "[physics]", "A.trigger stay",
        "[update]", "A.update", "B.update",
        "[routines]", "A.routine",
        "[animators]", "A.clip event",
        "[late update]", "A.late update", "B.late update",
        "[UI layout]",
        "[audio]",
        "[end of frame]",
        "[drawing]", "draw, scenes: 2",
        "[scene load]",
    };
    // clang-format on
    EXPECT_EQ(log, expected);
}

}  // namespace
