/*
 * Steps single clips through an Animation component and checks the resulting pose, playing state
 * and time. The first test drives Step by hand over a table of wrap modes, speeds and start
 * points; the second poses once with Sample, then lets the engine's own frames do the stepping.
 * Both use the PanelIn clip, whose curves move the object's scale and a number field of its Light,
 * so each object is given a Light.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Light.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace anim_test {
namespace {

using engine::Animation;
using engine::WrapMode;

using AnimationTest = AnimTest;

TEST_F(AnimationTest, ClampForeverHoldsEitherEndAndOnceStops) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float speed;
        float startNormalized;
        float seconds;  // stepped in frames of 0.1 s
        float normalized;
        bool playing;
        float scale;  // the pose's scale.x at the end (the clip goes 0 to 1 over 0.5 s)
    };
    const Case cases[] = {
        {"forwards to the end", WrapMode::ClampForever, 1.0f, 0.0f, 1.0f, 1.0f, true, 1.0f},
        {"backwards to the start", WrapMode::ClampForever, -1.0f, 1.0f, 1.0f, 0.0f, true, 0.0f},
        {"half way", WrapMode::ClampForever, 1.0f, 0.0f, 0.25f, 0.5f, true, 0.5f},
        {"once stops and rewinds, keeping the end pose", WrapMode::Once, 1.0f, 0.0f, 1.0f, 0.0f, false, 1.0f},
        {"once backwards stops at the start", WrapMode::Once, -1.0f, 1.0f, 1.0f, 0.0f, false, 0.0f},
        {"a loop goes on past its length", WrapMode::Loop, 1.0f, 0.0f, 0.6f, 1.2f, true, 0.2f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* panel = engine::GameObject::Create("Panel");
        auto* light = panel->AddComponent<engine::Light>();
        auto* animation = panel->AddComponent<Animation>();
        // Keeps the clip from starting before its state has been given the case's wrap mode, speed
        // and start time.
        animation->playAutomatically = false;
        animation->clip = engine::Resources::Load<engine::AnimationClip>("Anim/PanelIn");
        ASSERT_NE(animation->clip, nullptr);
        engine::AnimationState* state = animation->GetState("PanelIn");
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state, animation->DefaultState());
        state->wrapMode = test.wrap;
        state->speed = test.speed;
        state->SetNormalizedTime(test.startNormalized);
        ASSERT_TRUE(animation->Play());
        // Rounded, since 0.6f / 0.05f may fall just short of 12 in floats and lose a step. The
        // loop row then plays 0.6 s of a 0.5 s clip: normalized time 1.2, pose at 0.2.
        int frames = static_cast<int>(std::lround(test.seconds / 0.05f));
        for (int i = 0; i < frames; ++i) animation->Step(0.05f);
        EXPECT_NEAR(state->NormalizedTime(), test.normalized, 1e-4f);
        EXPECT_EQ(animation->IsPlaying(), test.playing);
        EXPECT_NEAR(panel->GetTransform().LocalScale().x, test.scale, 1e-4f);
        EXPECT_NEAR(light->intensity, test.scale * 4.0f, 1e-3f);  // a component's number field
        engine::Destroy(panel);
        engine->FinishFrame();
    }
}

TEST_F(AnimationTest, SamplingAtATimePosesAtOnceAndTheFrameStepsPlayingClips) {
    auto* panel = engine::GameObject::Create("Panel");
    panel->AddComponent<engine::Light>();
    auto* animation = panel->AddComponent<Animation>();
    animation->clip = engine::Resources::Load<engine::AnimationClip>("Anim/PanelIn");
    animation->playAutomatically = false;
    // Play, set the time, pose once, stop: the end pose stays and nothing plays.
    animation->Play();
    // The order matters: Sample poses from the time just set, and Stop rewinds the time to 0
    // without posing again, so the scale stays at 1.
    animation->DefaultState()->SetNormalizedTime(1.0f);
    animation->Sample();
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().y, 1.0f);
    EXPECT_EQ(animation->DefaultState()->time, 0.0f);

    // In the frame: the engine steps playing clips, and one enabled with playAutomatically starts.
    animation->Play("PanelIn");
    // Six frames of 0.05 s are 0.3 s of the 0.5 s clip, hence 0.6.
    Frames(6, 0.05);
    EXPECT_NEAR(animation->DefaultState()->NormalizedTime(), 0.6f, 1e-4f);
    EXPECT_FALSE(animation->Play("Nothing"));

    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<engine::Light>();
    // Inactive while it is built, so that activation finds the clip already assigned and can start
    // it.
    other->SetActive(false);
    auto* automatic = other->AddComponent<Animation>();
    automatic->clip = animation->clip;
    other->SetActive(true);
    EXPECT_TRUE(automatic->IsPlaying("PanelIn"));
}

}  // namespace
}  // namespace anim_test
