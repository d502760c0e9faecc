/*
 * Runs the scene effects frame by frame: number count-ups, coin bursts, scale pops, shakes and
 * bounces. Each case builds an object in an empty scene, sets the effect's fields, starts it and
 * then lets a stretch of simulated time pass before looking at the text, transform or active
 * state. Effects that read their settings on waking are configured while their object is inactive.
 * Resting values are mostly compared exactly, because an effect should land on its end state;
 * values in mid-motion get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/ui/Text.h"
#include "game/presentation/BounceEffect.h"
#include "game/presentation/CurrencyBlast.h"
#include "game/presentation/ScaleAnimation.h"
#include "game/presentation/ShakeTransform.h"
#include "game/presentation/UiTextCountUp.h"
#include "tests/support/GameFixture.h"

namespace {

class SceneEffectTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SceneManager::RegisterScene("Scenes/Effects", [](const std::string&) { return true; });
        engine::SceneManager::LoadScene("Effects");
        Frames(1);
    }
    // Frames of 1/60 s until this much time has passed.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0f))); }
};

// One count to run. A maxDeltaForInstant of 0 means the count is expected to run over time; a
// positive one lets a target that close be shown without counting.
struct CountCase {
    const char* name;
    float start;
    int target;
    int maxDeltaForInstant;
};

TEST_F(SceneEffectTest, ACountReachesItsTargetExactlyUpOrDownAndANearTargetShowsAtOnce) {
    const CountCase cases[] = {
        {"counting up", 0.0f, 100, 0},
        // Rounding up would show 11 for as long as the value hung a hair above 10.
        {"counting down", 100.0f, 10, 0},
        {"within the instant range", 40.0f, 42, 5},
    };
    for (const CountCase& each : cases) {
        SCOPED_TRACE(each.name);
        auto* object = engine::GameObject::Create("Count");
        auto* text = object->AddComponent<engine::Text>();
        auto* count = object->AddComponent<UiTextCountUp>();
        count->textComponent = text;
        count->countSpeed = 5.0f;
        count->maxDeltaForInstant = each.maxDeltaForInstant;
        // Set directly so that the count sets out from here rather than from zero.
        count->currentValue = each.start;
        count->SetTargetValue(each.target, false);
        // Applies to the third case: 42 is 2 away from 40, within the range of 5, and no frame has
        // run yet.
        if (each.maxDeltaForInstant > 0) {
            EXPECT_EQ(text->text, std::to_string(each.target)) << "shown at once";
        }
        Seconds(20.0f);
        // An exact comparison, so the value has to arrive at the target and not just creep towards
        // it.
        EXPECT_EQ(count->CurrentValue(), static_cast<float>(each.target));
        EXPECT_EQ(text->text, std::to_string(each.target));
        engine::Destroy(object);
    }
}

TEST_F(SceneEffectTest, CountingUpShowsTheTargetOnceWithinOneBelowIt) {
    auto* object = engine::GameObject::Create("Count");
    auto* text = object->AddComponent<engine::Text>();
    auto* count = object->AddComponent<UiTextCountUp>();
    count->textComponent = text;
    count->SetTargetValue(10, false);
    // Stops on the first frame above 9; the limit of 600 frames ends the loop if the count stalls.
    for (int frame = 0; frame < 600 && count->CurrentValue() <= 9.0f; ++frame) Frames(1);
    ASSERT_GT(count->CurrentValue(), 9.0f);
    EXPECT_LT(count->CurrentValue(), 10.0f);
    // The value is still between 9 and 10, so the 10 comes from rounding up while counting
    // upwards.
    EXPECT_EQ(text->text, "10");
    count->Reset();
    EXPECT_EQ(text->text, "0");
}

// A bare object with no components is enough, as the blast moves and pools the coins itself.
std::shared_ptr<engine::Template> CoinTemplate() {
    return engine::Template::FromDocument(engine::Json::parse(R"({"root": {"name": "Coin"}})"), "test");
}

// A burst splits its value evenly over its coins, and listeners hear of each share as its coin
// arrives. Coins that have arrived are deactivated and kept for the next burst.
TEST_F(SceneEffectTest, ABurstOfFourSendsCoinsRoundTheCircleAndReportsAQuarterEach) {
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(CurrencyBlast::CoinAngle(i, 4), 90.0f * static_cast<float>(i));
    // Whole-degree division would put the seventh coin at 306 degrees.
    EXPECT_NEAR(CurrencyBlast::CoinAngle(6, 7), 308.5714f, 1e-3f);

    auto* target = engine::GameObject::Create("Counter");
    target->GetTransform().SetPosition({400, 800, 0});
    auto* blast = engine::GameObject::Create("Blast")->AddComponent<CurrencyBlast>();
    blast->mainTemplate.target = target;
    blast->mainTemplate.bursterTemplate = CoinTemplate();
    std::vector<float> received;
    blast->OnReceiveCurrency.AddListener([&](float value) { received.push_back(value); });
    blast->Burst({100, 100, 0}, 4, 10.0f, CurrencyBlast::EffectSpace::Screen);
    // Coins count as in flight from the call itself, before a frame has run.
    EXPECT_EQ(blast->CoinsInFlight(), 4);
    Seconds(8.0f);
    // 10 / 4 = 2.5, which a float holds exactly, so the lists can be compared directly.
    EXPECT_EQ(received, std::vector<float>(4, 2.5f));
    EXPECT_EQ(blast->CoinsInFlight(), 0);
    EXPECT_EQ(blast->IdleCoins(), 4u) << "every coin went back to the pool";
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        if (root->Name() == "Coin") {
            EXPECT_FALSE(root->ActiveSelf());
        }

    // Needs exactly the four idle coins, which leaves the pool empty while they fly.
    blast->Burst({100, 100, 0}, 4, 4.0f, CurrencyBlast::EffectSpace::Screen);
    EXPECT_EQ(blast->IdleCoins(), 0u) << "a second burst takes the pooled coins";
    Seconds(8.0f);
    // Four arrivals from each of the two bursts.
    EXPECT_EQ(received.size(), 8u);
}

// A count of zero or below must be turned away before the value is shared out or a coin is made,
// so listeners hear nothing and no coin object appears.
TEST_F(SceneEffectTest, ABurstOfNoCoinsOrFewerDoesNothing) {
    auto* target = engine::GameObject::Create("Counter");
    auto* blast = engine::GameObject::Create("Blast")->AddComponent<CurrencyBlast>();
    blast->mainTemplate.target = target;
    blast->mainTemplate.bursterTemplate = CoinTemplate();
    int told = 0;
    blast->OnReceiveCurrency.AddListener([&](float) { ++told; });
    EXPECT_EQ(CurrencyBlast::CoinAngle(0, 0), 0.0f) << "no angle step to divide by zero coins";
    for (int count : {0, -3}) blast->Burst({0, 0, 0}, count, 5.0f, CurrencyBlast::EffectSpace::Screen);
    Seconds(1.0f);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(blast->CoinsInFlight(), 0);
    EXPECT_EQ(engine::GameObject::Find("Coin"), nullptr);
}

// Grows from 0 to twice the size at 0.5 s, then settles to 1 at 1 s.
engine::Curve Pop() {
    return engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// With just the spawn curve set, Deactivate plays that curve from its end back to its start and
// then switches the object off.
TEST_F(SceneEffectTest, APopGrowsThenRestsOnItsIdleSizeAndShrinksBackwardsOut) {
    // Off until told, as a designer's pop waits for its cue; its curves are read at its first start.
    auto* object = engine::GameObject::Create("Popped");
    object->SetActive(false);
    object->GetTransform().SetLocalScale(glm::vec3(3.0f));
    auto* pop = object->AddComponent<ScaleAnimation>();
    pop->spawnAnim = Pop();
    pop->Activate();
    // Activate applies the curve's first value immediately, replacing the scale of 3 the object
    // had.
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(0.0f)) << "the spawn curve's start";
    Seconds(0.5f);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 2.0f, 0.05f);
    Seconds(0.6f);
    // At 1.1 s the curve is over. The object rests at 1, not at its earlier scale of 3.
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(pop->spawning);

    pop->Deactivate();
    // A quarter second back from the end is curve time 0.75, between the peak of 2 and the resting
    // size of 1.
    Seconds(0.25f);
    EXPECT_GT(object->GetTransform().LocalScale().x, 1.0f) << "the spawn curve backwards passes its peak";
    // Makes 1.15 s in all, longer than the one-second curve, so the shrink has finished.
    Seconds(0.9f);
    EXPECT_FALSE(object->ActiveSelf());
}

// The two directions treat an interruption differently: Deactivate starts from the curve's end
// whatever the present size, while Activate picks up from the size reached.
TEST_F(SceneEffectTest, DeactivatingMidSpawnShrinksOverTheWholeCurveAndReactivatingGrowsFromThere) {
    auto* object = engine::GameObject::Create("Popped");
    object->SetActive(false);
    auto* pop = object->AddComponent<ScaleAnimation>();
    // Size equals elapsed seconds on this curve, which makes the expected sizes easy to read off.
    pop->spawnAnim = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    pop->Activate();
    Seconds(0.2f);
    pop->Deactivate();
    Frames(1);
    // The size was only about 0.2 when the shrink began, so it leaps up to nearly 1 first.
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 0.05f) << "jumps to the curve's end";
    Seconds(0.5f);
    const float reached = object->GetTransform().LocalScale().x;
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    pop->Activate();
    Frames(1);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, reached, 0.05f) << "grows on from the size reached";
    // About 0.5 s of growth is left, so 0.7 s completes it.
    Seconds(0.7f);
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1.0f));
    // Reactivating also called off the switch-off that the shrink would have ended with.
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(SceneEffectTest, AScaleFractionIsOfTheFirstSizeSeen) {
    auto* object = engine::GameObject::Create("Scaled");
    object->GetTransform().SetLocalScale({2.0f, 4.0f, 6.0f});
    auto* listener = object->AddComponent<ScaleFractionListener>();
    listener->SetScaleFraction(0.5f);
    listener->SetScaleFraction(0.25f);
    // A quarter of (2, 4, 6). Had the second fraction applied to the already halved size, the
    // result would be (0.25, 0.5, 0.75).
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(0.5f, 1.0f, 1.5f));
}

TEST_F(SceneEffectTest, AShakeMovesItsObjectForItsTimeThenPutsItBack) {
    auto* object = engine::GameObject::Create("Shaken");
    object->GetTransform().SetLocalPosition({5.0f, 1.0f, -2.0f});
    auto* shake = object->AddComponent<Zelk::General::ShakeTransform>();
    shake->speed = 20.0f;
    shake->coordinateShakeStrengths = glm::vec3(0.4f);
    shake->shakeTime = 0.3f;
    // A frame without a call to Shake, after which the component has switched itself off.
    Frames(1);
    EXPECT_FALSE(shake->Enabled()) << "not told to shake yet";
    shake->Shake();
    float widest = 0.0f;
    // Twelve frames are 0.2 s, inside the shake time of 0.3 s.
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        widest = std::max(widest, glm::length(object->GetTransform().LocalPosition() - glm::vec3(5, 1, -2)));
        // Each axis swings by at most 0.2, so the farthest corner is 0.2 x sqrt(3), about 0.346.
        EXPECT_LE(widest, 0.35f) << "half the strength each way on every axis at most";
    }
    EXPECT_GT(widest, 0.01f);
    // Brings the total to 0.4 s, past the end of the shake.
    Seconds(0.2f);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(5.0f, 1.0f, -2.0f));
}

TEST_F(SceneEffectTest, AShakeWithoutEndFromTheStartShakesRoundTheLocalOrigin) {
    auto* object = engine::GameObject::Create("Shaken");
    object->SetActive(false);
    object->GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    auto* shake = object->AddComponent<Zelk::General::ShakeTransform>();
    // Set before the object wakes, so the shake starts by itself with no call to Shake.
    shake->shakeIndefinitely = true;
    shake->coordinateShakeStrengths = glm::vec3(0.2f);
    object->SetActive(true);
    Seconds(2.0f);
    EXPECT_TRUE(shake->Enabled());
    // The centre is the local origin and not the (5, 0, 0) set above. Half of 0.2 on each axis
    // gives at most about 0.173.
    EXPECT_LE(glm::length(object->GetTransform().LocalPosition()), 0.2f);
}

TEST_F(SceneEffectTest, ABounceLiftsItsObjectByTheCurveTimesTheDisplacement) {
    auto* object = engine::GameObject::Create("Bouncing");
    object->SetActive(false);
    object->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* bounce = object->AddComponent<BounceEffect>();
    bounce->shouldOffset = false;
    bounce->displacement = 0.5f;
    // A constant 1 makes the lift equal to the displacement: y = 2 + 1 x 0.5 = 2.5.
    bounce->animation = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    object->SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(1.0f, 2.5f, 3.0f));
    // On this curve the value equals the time, so the lift shows which curve time was sampled.
    bounce->animation = engine::Curve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    bounce->offset = 0.0f;
    Frames(1);
    // Undoes the base height of 2 and the displacement of 0.5 to get back the bare curve value.
    const float lift = (object->GetTransform().LocalPosition().y - 2.0f) / 0.5f;
    EXPECT_NEAR(lift, std::fmod(engine::Time::UnscaledTime(), 2.0f), 1e-3f)
        << "repeats over the curve's length";
}

}  // namespace
