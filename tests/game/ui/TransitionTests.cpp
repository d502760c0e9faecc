/*
 * Checks when a canvas group fade and a curve transition call back, and where an interrupted run
 * picks up, by stepping objects built in code frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/BaseTransition.h"
#include "tests/support/GameFixture.h"

namespace {

using Zelk::Transition::TransitionAnimationCurve;
using Zelk::Transition::TransitionCanvasGroupFade;

class TransitionTest : public testing_support::GameTest {};

TEST_F(TransitionTest, AFadeTakesAThirdOfASecondAndAnAbandonedOutCallbackWaitsForTheNextFullFadeOut) {
    auto* object = engine::GameObject::Create("Panel");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    auto* fade = object->AddComponent<TransitionCanvasGroupFade>();
    fade->canvasGroup = group;
    int in = 0, out = 0;
    fade->TransitionIn(false, [&] { ++in; });
    // A third of a second is 20 frames of 1/60 s, so 19 fall short and 21 are past it, whichever
    // way rounding tips the 20th.
    Frames(19);
    EXPECT_EQ(in, 0);
    Frames(2);
    EXPECT_EQ(in, 1) << "speed 3 arrives after 1/3 s";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    fade->TransitionOut(false, [&] { ++out; });
    Frames(5);
    fade->TransitionIn(false);
    Frames(30);
    EXPECT_EQ(out, 0);
    // No callback is passed here, so a count of 1 can only come from the one given to the
    // abandoned fade.
    fade->TransitionOut(false);
    Frames(30);
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(group->interactable);
}

TEST_F(TransitionTest, AnInstantCurveTransitionCallsBackTwiceAndAHalfwayOutRunsBackToTheStart) {
    auto* object = engine::GameObject::Create("Curve");
    auto* curve = object->AddComponent<TransitionAnimationCurve>();
    std::vector<float> values;
    curve->valueUpdatedAction.Add([&](float v) { values.push_back(v); });
    int calls = 0;
    curve->TransitionIn(true, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    curve->TransitionOut(true);
    curve->TransitionIn(false);
    Frames(30);
    // Emptied so that front() is the first value of the way back; the 30 frames in were half a
    // second, hence about 0.5.
    values.clear();
    curve->TransitionOut(false);
    Frames(60);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.front(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(values.back(), 0.0f);
}

}  // namespace
