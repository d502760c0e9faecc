// The scene-change fader: where each fade ends, from wherever it starts, whatever the time scale.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/BaseTransition.h"
#include "tests/support/GameFixture.h"

namespace {

class CanvasGroupFaderTest : public testing_support::GameTest {
protected:
    // The fader sits on the root and the group on a child, so hiding the cover at the end of a
    // fade-out leaves the fader's own object active.
    void SetUp() override {
        GameTest::SetUp();
        auto* root = engine::GameObject::Create("Fader");
        auto* cover = engine::GameObject::Create("Cover", &root->GetTransform());
        group = cover->AddComponent<engine::CanvasGroup>();
        fader = root->AddComponent<CanvasGroupFader>();
        fader->targetGroup = group;
    }
    bool CoverShown() const { return group->GetGameObject().ActiveSelf(); }

    engine::CanvasGroup* group = nullptr;
    CanvasGroupFader* fader = nullptr;
};

TEST_F(CanvasGroupFaderTest, AFadeEndsAtItsOpacityInItsTimeEvenWhileTheGameIsPaused) {
    struct Case {
        const char* what;
        bool fadeIn;
        float seconds;
        float timeScale;
        float startAlpha;
        bool startShown;
        // Seconds times 60: 0.3 s is 18 frames and 0.5 s is 30. The half-way case still takes its
        // full 30, so the duration doesn't shrink with the distance left.
        int framesToEnd;  // of 1/60 s
        float endAlpha;
        bool endShown;
    };
    const Case cases[] = {
        {"in, from a hidden cover", true, 0.3f, 1.0f, 0.0f, false, 18, 1.0f, true},
        {"in, paused", true, 0.3f, 0.0f, 0.0f, false, 18, 1.0f, true},
        {"out", false, 0.3f, 1.0f, 1.0f, true, 18, 0.0f, false},
        {"out, paused", false, 0.3f, 0.0f, 1.0f, true, 18, 0.0f, false},
        {"out in no time", false, 0.0f, 1.0f, 1.0f, true, 0, 0.0f, false},
        {"in from half way", true, 0.5f, 1.0f, 0.5f, true, 30, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::SetTimeScale(c.timeScale);
        // The cases share one fader and group, so each sets its own opacity and visibility rather
        // than inheriting the previous end state.
        group->SetAlpha(c.startAlpha);
        group->GetGameObject().SetActive(c.startShown);
        c.fadeIn ? fader->StartFadeIn(c.seconds) : fader->StartFadeOut(c.seconds);
        // A fade of zero seconds gets no step at all: its end state must be there when the start
        // call returns.
        if (c.framesToEnd > 0) {
            EXPECT_TRUE(CoverShown()) << "shown while it fades";
            // Stops one frame short, at 17 of 18, where the opacity must still lie strictly
            // between the ends. The two steps after it pass the end with one frame to spare for
            // rounding.
            Step(c.framesToEnd - 1);
            EXPECT_GT(group->alpha, 0.0f);
            EXPECT_LT(group->alpha, 1.0f);
            Step(2);
        }
        EXPECT_FLOAT_EQ(group->alpha, c.endAlpha);
        EXPECT_EQ(CoverShown(), c.endShown);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(CanvasGroupFaderTest, AFadeInAfterAFadeOutStopsItAndRisesFromWhereItWas) {
    group->SetAlpha(1.0f);
    fader->StartFadeOut(0.3f);
    Step(6);
    const float halfway = group->alpha;
    ASSERT_LT(halfway, 0.9f);
    fader->StartFadeIn(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, halfway) << "from the present opacity";
    // Thirty frames outlast the 18 of the fade-in and the 12 the fade-out had left, so a fade-out
    // still running would have hidden the cover by now.
    Step(30);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(CoverShown()) << "the stopped fade-out never hides it";
}

}  // namespace
