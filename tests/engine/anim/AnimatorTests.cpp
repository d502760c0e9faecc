/*
 * Checks the animator from its parameters down to the arm's position: a controller's states are
 * stepped, triggers and bools pick the transitions, layers blend, and clip events call operations
 * on components. Some tests call Update by hand for exact step lengths; others run whole engine
 * frames, which also shows the order within a frame. Controllers come from the fixtures or from
 * JSON written in the test, where a bad reference has to give one logged error while the rest
 * plays on. MakeCharacter sets the fixture's arm anew at each call, so arm belongs to the newest
 * character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace anim_test {
namespace {

using engine::Animator;
using engine::LogLevel;

using AnimatorTest = AnimTest;

// A field left empty is not checked, so each row names only what its step is about.
struct Expect {
    std::optional<std::string> base;    // current state of "Base Layer"
    std::optional<std::string> action;  // current state of "Dynamic Action Layer"
    std::optional<bool> actionFading;
    std::optional<float> armX;  // the blended pose
};

// One call of Update: act runs first, so a parameter it sets is already seen by that same step.
struct Step {
    std::function<void(Animator&)> act;  // before the step; may be empty
    float seconds;
    Expect expect;
};

TEST_F(AnimatorTest, TransitionsFollowParametersExitTimesAndLayers) {
    auto trigger = [](const char* name) { return [name](Animator& a) { a.SetTrigger(name); }; };
    auto running = [](bool on) { return [on](Animator& a) { a.SetBool("Running", on); }; };
    auto actionWeight = [](float weight) { return [weight](Animator& a) { a.SetLayerWeight(1, weight); }; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Idle puts the arm at 0, Run at 2 and Chop at 10. In the bool case the step that takes the
    // transition starts the fade without advancing it: the arm is at 0, then at 1 after 0.1 s,
    // half way, and at 2 after another 0.1 s, when Run becomes the current state. In the exit-time
    // case 0.01 + 0.48 s leaves Chop not yet fading and 0.03 s more finds it fading. With weight
    // 0.5 the action layer gives 0.5 * 10 over a base of 0, so 5.
    const Case cases[] = {
        {"a trigger is consumed by the one transition it takes",
         {{trigger("Chop"), 0.01f, {"Idle", "Chop", false, 10.0f}},
          {nullptr, 0.3f, {{}, "Chop", false, {}}},
          {nullptr, 0.3f, {{}, "Chop", true, {}}},
          {nullptr, 0.11f, {{}, "Empty", false, 0.0f}},
          {nullptr, 1.0f, {{}, "Empty", false, 0.0f}}}},
        {"a bool condition, with a cross-fade that completes",
         {{running(true), 0.01f, {"Idle", {}, {}, 0.0f}},
          {nullptr, 0.1f, {"Idle", {}, {}, 1.0f}},
          {nullptr, 0.1f, {"Run", {}, {}, 2.0f}},
          {running(false), 0.01f, {"Idle", {}, {}, 0.0f}}}},
        {"the exit time is met in the step that passes it",
         {{trigger("Chop"), 0.01f, {{}, "Chop", false, {}}},
          {nullptr, 0.48f, {{}, "Chop", false, {}}},
          {nullptr, 0.03f, {{}, "Chop", true, {}}}}},
        {"from any state, but not into itself again",
         {{running(true), 0.01f, {"Idle", {}, {}, {}}},
          {nullptr, 0.2f, {"Run", {}, {}, {}}},
          {trigger("Dead"), 0.01f, {"Dead", {}, {}, {}}},
          {trigger("Dead"), 2.0f, {"Dead", {}, {}, {}}}}},
        {"a later layer overrides by its weight",
         {{trigger("Chop"), 0.01f, {"Idle", "Chop", {}, 10.0f}},
          {actionWeight(0.5f), 0.01f, {{}, "Chop", {}, 5.0f}},
          {actionWeight(0.0f), 0.01f, {{}, "Chop", {}, 0.0f}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* character = MakeCharacter();
        auto* animator = character->AddComponent<Animator>();
        animator->controller = engine::Resources::Load<engine::AnimatorController>("Anim/Character");
        ASSERT_NE(animator->controller, nullptr);
        const int action = animator->GetLayerIndex("Dynamic Action Layer");
        ASSERT_EQ(action, 1);
        for (std::size_t i = 0; i < test.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = test.steps[i];
            if (step.act) step.act(*animator);
            // Stepped directly rather than by engine frames, so the time passed is exactly the
            // row's.
            animator->Update(step.seconds);
            const Expect& expect = step.expect;
            if (expect.base) {
                EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(*expect.base));
            }
            if (expect.action) {
                EXPECT_TRUE(animator->GetCurrentStateInfo(action).IsName(*expect.action));
            }
            if (expect.actionFading) {
                EXPECT_EQ(animator->IsInTransition(action), *expect.actionFading);
            }
            if (expect.armX) {
                EXPECT_NEAR(arm->GetTransform().LocalPosition().x, *expect.armX, 1e-4f);
            }
        }
        // Whatever the case did, no trigger is left waiting except a Dead that had nowhere to go.
        EXPECT_FALSE(animator->GetBool("Chop"));
        engine::Destroy(character);
        engine->FinishFrame();
    }
}

TEST_F(AnimatorTest, StateInfoNamesLayersAndParametersByNameOrId) {
    auto* character = MakeCharacter();
    auto* animator = character->AddComponent<Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Anim/Character");
    animator->SetFloat("Speed", 3.5f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 3.5f);
    animator->SetBool(Animator::StringToHash("Running"), true);
    EXPECT_TRUE(animator->GetBool("Running"));
    // IsName takes the bare state name or the one prefixed with its layer. Running is set but no
    // step has run, so Idle is still current.
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Base Layer.Idle"));
    EXPECT_FALSE(animator->GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_EQ(animator->GetLayerIndex("Nope"), -1);

    animator->speed = 2.0f;  // playback speed doubles every layer's time
    // 0.25 s at speed 2 is 0.5 s, half of Idle's 1 s. The same step takes the transition to Run,
    // which is the next state while Idle stays current until the fade is over.
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Run"));

    engine::LogCapture capture;
    // Three calls, one error: an unknown name is reported once and not at every use.
    for (int i = 0; i < 3; ++i) animator->SetFloat("Nope", 1.0f);
    ASSERT_EQ(capture.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no parameter is named 'Nope'"));
}

TEST_F(AnimatorTest, EventsFireOnceEachTimePassedHoweverLongTheFrame) {
    const engine::Json document = engine::Json::parse(R"({
        "parameters": [{"name": "Swing", "type": "Trigger"}],
        "layers": [{"name": "Base Layer", "states": [
            {"name": "Walk", "clip": "Anim/Steps",
             "transitions": [{"to": "Swing", "conditions": [{"parameter": "Swing"}]}]},
            {"name": "Swing", "clip": "Anim/Swing"}]}]})");
    auto controller = engine::ReadAnimatorController(document, "Steps.controller.json");
    // Raised before the long frames below so that their 3.5 s and 5 s reach the animators uncut.
    engine::Time::SetMaximumDeltaTime(10.0f);

    auto* walker = MakeCharacter("Walker");
    auto* recorder = walker->AddComponent<EventRecorder>();
    walker->AddComponent<Animator>()->controller = controller;
    // One frame of 3.5 s over a looping clip of 1 s: its start and its middle, every pass, in order.
    engine->Step(3.5);
    const std::vector<std::string> walked = {"Footstep", "Hit 2.5", "Footstep", "Hit 2.5",
                                             "Footstep", "Hit 2.5", "Footstep", "Hit 2.5"};
    EXPECT_EQ(recorder->heard, walked);
    // From 3.5 s to 3.7 s lies no event: the one at 3.5 was told by the frame before, and the next
    // start is at 4.
    engine->Step(0.2);
    EXPECT_EQ(recorder->heard, walked);

    // A clip that plays once: a frame far past its end tells its event once, the next ones nothing.
    engine::LogCapture capture;
    auto* swinger = MakeCharacter("Swinger");
    auto* swung = swinger->AddComponent<EventRecorder>();
    auto* animator = swinger->AddComponent<Animator>();
    animator->controller = controller;
    // Play goes straight to the state without the trigger of the same name, and restarts it when
    // called again, so the second Play below tells the event once more.
    animator->Play("Swing");
    engine->Step(5.0);
    engine->Step(5.0);
    EXPECT_EQ(swung->heard, std::vector<std::string>{"Hit 1"});
    animator->Play("Swing");
    engine->Step(5.0);
    EXPECT_EQ(swung->heard, (std::vector<std::string>{"Hit 1", "Hit 1"}));
    // The event no component answers is one error, however often it is passed.
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "fixtures/Anim/Swing.anim.json: events[1].operation: no component of 'Swinger' has an "
              "operation named "
              "'NoSuchOperation'");
}

// Sets a trigger in its every-frame call and looks at the state after every frame.
class ChopDriver : public engine::Behaviour {
public:
    // Has to be set before the first frame, as both calls below go through it.
    Animator* animator = nullptr;
    std::vector<std::string> seen;

protected:
    void OnUpdate() override {
        // Only the second frame sets the trigger, so the first entry in seen shows the state
        // before it.
        if (engine::Time::FrameCount() == 2) animator->SetTrigger("Chop");
    }
    void OnLateUpdate() override {
        seen.push_back(animator->GetCurrentStateInfo(1).IsName("Chop") ? "Chop" : "Empty");
    }
};

TEST_F(AnimatorTest, AnimatorsStepAfterTheEveryFrameCallsAndBeforeTheAfterFrameCalls) {
    auto* character = MakeCharacter();
    auto* animator = character->AddComponent<Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Anim/Character");
    auto* driver = character->AddComponent<ChopDriver>();
    driver->animator = animator;
    // The trigger set in frame 2 must show as Chop in that same frame's late call. Animators
    // stepping before OnUpdate, or after OnLateUpdate, would leave a second "Empty".
    Frames(3);
    EXPECT_EQ(driver->seen, (std::vector<std::string>{"Empty", "Chop", "Chop"}));
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 10.0f);

    // A disabled animator holds its pose and its state.
    animator->SetEnabled(false);
    Frames(60);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Chop"));
}

TEST_F(AnimatorTest, MissingStatesParametersAndClipsAreOneErrorEachAndTheRestPlays) {
    struct Case {
        const char* name;
        const char* transition;  // Idle's first transition; a second, sound one follows it
        const char* clip;
        const char* message;
    };
    const Case cases[] = {
        {"a missing state", R"({"to": "Nowhere", "conditions": [{"parameter": "Go"}]})", "Anim/Idle",
         "Test.controller.json: layers[0].states[0].transitions[0].to: no state is named 'Nowhere' in the "
         "layer "
         "'Base Layer'; the transition is dropped"},
        {"a missing parameter", R"({"to": "Run", "conditions": [{"parameter": "Ghost"}]})", "Anim/Idle",
         "Test.controller.json: layers[0].states[0].transitions[0].conditions[0].parameter: no parameter is "
         "named "
         "'Ghost'; the transition is dropped"},
        {"a missing clip", R"({"to": "Run", "conditions": [{"parameter": "Go"}]})", "Anim/Missing",
         "Test.controller.json: layers[0].states[0].clip: expected the resources path of a clip; "
         "'Anim/Missing' "
         "was not found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string text = fmt::format(R"({{
            "parameters": [{{"name": "Go", "type": "Trigger"}}],
            "layers": [{{"name": "Base Layer", "states": [
                {{"name": "Idle", "clip": "{}", "transitions": [{}, {{"to": "Run", "exitTime": 0.5}}]}},
                {{"name": "Run", "clip": "Anim/Run"}}]}}]}})",
                                             test.clip, test.transition);
        // Opened before the read, because these errors come from reading the controller, not from
        // playing it.
        engine::LogCapture capture;
        auto controller = engine::ReadAnimatorController(engine::Json::parse(text), "Test.controller.json");
        const auto errors = capture.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], test.message);

        auto* character = MakeCharacter();
        auto* animator = character->AddComponent<Animator>();
        animator->controller = controller;
        // Nothing sets Go, so in each case only the exit time leads to Run, with 0.6 s past 0.5; a
        // state whose clip is missing still counts time for it.
        animator->Update(0.6f);  // the sound exit-time transition still leads on
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Run"));
        animator->Update(0.1f);
        EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 2.0f);
        engine::Destroy(character);
        engine->FinishFrame();
    }
}

TEST_F(AnimatorTest, AClipPathMissingFromTheHierarchyIsOneErrorAndTheOtherCurvesPlay) {
    auto clip = engine::ReadAnimationClip(engine::Json::parse(R"({"length": 1, "curves": [
            {"path": "Body/Leg", "property": "localPosition", "x": [[0, 5], [1, 5]]},
            {"path": "Body/Arm", "property": "localScale", "y": [[0, 3], [1, 3]]}]})"),
                                          "Lost.anim.json", "Lost");
    // Opened after the read: a path can be judged only against a hierarchy, so the error comes
    // when the clip plays, and names the object it played on.
    engine::LogCapture capture;
    // Both characters play the same clip object, and the missing path is told for the first alone.
    for (const char* name : {"First", "Second"}) {
        auto* character = MakeCharacter(name);
        auto* animation = character->AddComponent<engine::Animation>();
        animation->clip = clip;
        animation->Play();
        animation->Step(0.5f);
        EXPECT_EQ(arm->GetTransform().LocalScale(), glm::vec3(1, 3, 1));
    }
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Lost.anim.json: curves[0].path: no object 'Body/Leg' below 'First'");
}

TEST_F(AnimatorTest, TemplatesNameControllersAndClipsByPathAndHooksCallTheirOperations) {
    auto made =
        engine::Template::FromDocument(engine::Json::parse(R"({"root": {"name": "Hero", "components": [
            {"type": "Animator", "controller": "Anim/Character", "speed": 1.5},
            {"type": "Animation", "clip": "Anim/PanelIn", "clips": ["Anim/Chop"], "playAutomatically": false}],
          "children": [{"name": "Body", "children": [{"name": "Arm"}]}]}})"),
                                       "Hero.json");
    ASSERT_NE(made, nullptr);
    engine::LogCapture capture;
    auto* hero = engine::Instantiate(*made);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    auto* animator = hero->GetComponent<Animator>();
    // Compared with a second Load by path: both must give the same loaded asset, not an equal
    // copy.
    EXPECT_EQ(animator->controller, engine::Resources::Load<engine::AnimatorController>("Anim/Character"));
    EXPECT_EQ(animator->speed, 1.5f);
    auto* animation = hero->GetComponent<engine::Animation>();
    EXPECT_EQ(animation->ClipCount(), 2u);
    EXPECT_NE(animation->GetState("Chop"), nullptr);

    // The operations designer hooks may name.
    EXPECT_TRUE(
        engine::InvokeOperation(*animator, "SetTrigger", engine::OperationArgument::FromString("Chop")));
    EXPECT_TRUE(
        engine::InvokeOperation(*animation, "PlayClip", engine::OperationArgument::FromString("Chop")));
    // The trigger only waits until an animator step takes it, so a frame has to run before the
    // state is looked at.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Chop"));
    EXPECT_TRUE(animation->IsPlaying("Chop"));

    // A clone keeps the same assets.
    auto* copy = engine::Instantiate(*hero);
    EXPECT_EQ(copy->GetComponent<Animator>()->controller, animator->controller);
    EXPECT_EQ(copy->GetComponent<engine::Animation>()->clip, animation->clip);
}

TEST_F(AnimatorTest, EventPassesFollowTheWrapModeInEitherDirection) {
    // Events at 0.25 s and at the very end of a 1 s clip.
    auto clip = engine::ReadAnimationClip(engine::Json::parse(R"({"length": 1, "events": [
            {"time": 0.25, "operation": "Footstep"}, {"time": 1, "operation": "Footstep"}]})"),
                                          "Passes.anim.json", "Passes");
    using engine::WrapMode;
    struct Case {
        const char* name;
        WrapMode mode;
        // Play times, which run on past the clip's length or below 0 instead of wrapping.
        double from, to;
        // An event exactly at from belongs to the step before, so it is told only when this is
        // set; one exactly at to belongs to this step. Consecutive steps then neither miss an
        // event nor tell it twice.
        bool includeFrom;
        std::vector<double> passes;  // play times, in the order passed
    };
    // In round n of a loop the events lie at n + 0.25 and n + 1. Forwards from 0, the end of round
    // -1 falls on 0 too but is not told; backwards from 0.5 it is, at 0, followed by 0.25 - 1 =
    // -0.75 and then -1. Ping-pong runs back between 1 and 2, so 0.25 comes again at 2 - 0.25 =
    // 1.75, while the end, at the turn, is told once.
    const Case cases[] = {
        {"a loop, three times round", WrapMode::Loop, 0.0, 3.0, true, {0.25, 1.0, 1.25, 2.0, 2.25, 3.0}},
        {"a loop's end is not its start again", WrapMode::Loop, 0.0, 0.5, true, {0.25}},
        {"once, far past the end", WrapMode::Once, 0.0, 50.0, false, {0.25, 1.0}},
        {"clamped, already past the end", WrapMode::ClampForever, 1.0, 9.0, false, {}},
        {"backwards from the end", WrapMode::ClampForever, 1.0, 0.0, true, {1.0, 0.25}},
        {"a loop backwards below 0", WrapMode::Loop, 0.5, -1.0, false, {0.25, 0.0, -0.75, -1.0}},
        {"ping-pong there and back", WrapMode::PingPong, 0.0, 2.0, false, {0.25, 1.0, 1.75}},
        {"a step that moves nowhere", WrapMode::Loop, 0.3, 0.3, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<engine::AnimationClip::Pass> passes;
        clip->CollectPasses(test.from, test.to, test.mode, test.includeFrom, passes);
        std::vector<double> times;
        for (const auto& pass : passes) times.push_back(pass.at);
        // Exact comparison of doubles holds here because quarters and whole numbers have exact
        // binary forms.
        EXPECT_EQ(times, test.passes);
    }
}

}  // namespace
}  // namespace anim_test
