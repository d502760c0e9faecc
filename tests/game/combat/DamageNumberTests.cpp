// Damage numbers: drawn from the scene's pool where health was lost, drifting and rising for their
// lifetime and then handed back; without a pool a loss shows none and is told all the same.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/TextRenderer.h"
#include "game/combat/DamagePopoff.h"
#include "game/combat/DamageTextPool.h"
#include "game/player/DamageableActor.h"
#include "game/player/PlayerController.h"
#include "game/resource/ResourceGenerator.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// The least an actor needs: health, an anchor over its head and nothing else.
class Dummy : public Combat::DamageableActor {
public:
    ToolType RequiredAttackTool() const override { return ToolType::Sword; }

protected:
    float MaxSpeed() const override { return 1.0f; }
    // A box of no size at the actor's own position. Its top lies at height 0 while the anchor
    // stands at height 2, so a number placed by the bounds instead of the anchor would be noticed.
    engine::Bounds GetBounds() const override { return {GetTransform().Position(), glm::vec3(0.0f)}; }
};

// Keeps the order of the pool's member list. The island test relies on this: it reads the first
// loss at index 0 and the second at index 1.
std::vector<DamagePopoff*> Shown(const std::vector<DamagePopoff*>& all) {
    std::vector<DamagePopoff*> shown;
    for (auto* popoff : all)
        if (popoff->GetGameObject().ActiveSelf()) shown.push_back(popoff);
    return shown;
}

class DamageNumberTest : public testing_support::ShippedSceneTest<> {
protected:
    // The scene's pool of numbers from the shipped template, made as a scene makes it.
    DamageTextPool* MakePool() {
        auto* object = engine::GameObject::Create("DamageNumbers");
        // The object stays inactive until popoffTemplate is set, so whatever the pool does on
        // becoming active finds its template in place.
        object->SetActive(false);
        auto* pool = object->AddComponent<DamageTextPool>();
        pool->popoffTemplate = engine::Resources::Load<engine::Template>("Prefabs/DamagePopoff");
        object->SetActive(true);
        return pool;
    }

    // Builds an actor at full health whose anchor ends up at (4, 2, -1) in the world: (4, 0, -1)
    // plus the local (0, 2, 0). The listener writes into the caller's vector by reference, so that
    // vector has to outlive every health change.
    Dummy* MakeActor(int health, std::vector<float>& fractions) {
        auto* object = engine::GameObject::Create("Actor");
        object->GetTransform().SetPosition({4.0f, 0.0f, -1.0f});
        auto* anchor = engine::GameObject::Create("Anchor", &object->GetTransform());
        anchor->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        auto* actor = object->AddComponent<Dummy>();
        actor->healthBarAnchor = anchor;
        actor->SetMaxHealth(health);
        actor->SetHealth(health);
        // Added after the health is set up, so that filling it to the maximum is not recorded and
        // the first fraction belongs to the first loss.
        actor->OnHealthChange.Add([&fractions](float fraction) { fractions.push_back(fraction); });
        return actor;
    }
};

// Each case runs one number through its whole life on values of its own. The expected drift is
// force times lifetime: 2.0 * 1.0 = 2 units, 3.0 * 0.5 = 1.5 and 1.0 * 0.25 = 0.25.
TEST_F(DamageNumberTest, ANumberDriftsItsForceTimesItsLifetimeAndReturnsToThePoolTheFrameAfterItEnds) {
    MakePool();
    auto* pool = DamageTextPool::Shared();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->members.size(), 10u) << "the game's pools start with ten";
    struct Case {
        float lifetime;     // seconds
        float launchForce;  // world units a second
        int frames;         // of 0.125 s, which add up exactly, to the end of the lifetime
    };
    const Case cases[] = {{1.0f, 2.0f, 8}, {0.5f, 3.0f, 4}, {0.25f, 1.0f, 2}};
    DamagePopoff* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " s, force " << c.launchForce);
        DamagePopoff* popoff = DamageTextPool::ShowNumber(7.0f, {1.0f, 2.0f, 3.0f});
        ASSERT_NE(popoff, nullptr);
        if (previous) {
            EXPECT_EQ(popoff, previous) << "the returned number is the first free one again";
        }
        previous = popoff;
        EXPECT_TRUE(popoff->GetGameObject().ActiveSelf());
        EXPECT_EQ(popoff->textMesh->text, "7");
        EXPECT_GE(popoff->launchForce, 1.0f);
        EXPECT_LE(popoff->launchForce, 3.0f);
        EXPECT_EQ(popoff->direction.y, 0.0f);
        popoff->lifetime = c.lifetime;
        popoff->launchForce = c.launchForce;
        // Both curves span 0 to 1 and must reach their end values even when the lifetime is 0.25
        // s, so they are read at the elapsed share of the lifetime, not at elapsed seconds.
        popoff->yCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.5f);
        popoff->scaleCurve = engine::Curve::Linear(0.0f, 0.5f, 1.0f, 2.0f);
        const glm::vec3 heading = glm::normalize(popoff->direction);

        // Stops with the elapsed time equal to the lifetime, for example 4 * 0.125 = 0.5 s. The
        // number is still shown at equality; one more frame takes it past the end.
        Frames(c.frames, 0.125);
        const glm::vec3 at = popoff->GetTransform().Position();
        const glm::vec3 drift = at - glm::vec3(1.0f, 2.0f, 3.0f);
        EXPECT_NEAR(drift.x, heading.x * c.launchForce * c.lifetime, 1e-4f);
        EXPECT_NEAR(drift.z, heading.z * c.launchForce * c.lifetime, 1e-4f);
        EXPECT_NEAR(at.y, 2.0f + 1.5f, 1e-4f);
        EXPECT_NEAR(popoff->GetTransform().LocalScale().x, 2.0f, 1e-4f);
        EXPECT_TRUE(popoff->GetGameObject().ActiveSelf()) << "still shown at the very end of its life";
        EXPECT_TRUE(pool->unavailable.contains(popoff));

        Frames(1, 0.125);
        EXPECT_FALSE(popoff->GetGameObject().ActiveSelf());
        EXPECT_FALSE(pool->unavailable.contains(popoff)) << "back in the pool";
        EXPECT_NEAR(glm::length(glm::vec2(drift.x, drift.z)), c.launchForce * c.lifetime, 1e-4f);
    }
    EXPECT_EQ(pool->members.size(), 10u);
}

// Three points of health go one at a time: 3 to 2 tells 2/3, 2 to 1 tells 1/3, and 1 to 0 goes to
// OnKilled instead, with neither a fraction nor a number.
TEST_F(DamageNumberTest, EachLossShowsItsAmountAtTheAnchorAndTheKillingBlowShowsNone) {
    MakePool();
    std::vector<float> fractions;
    bool killed = false;
    auto* actor = MakeActor(3, fractions);
    actor->OnKilled.Add([&killed] { killed = true; });
    auto& members = DamageTextPool::Shared()->members;

    // No frame runs between the two losses, so the first number is still out when the second is
    // asked for and the pool has to hand over another member.
    actor->IncrementHealth(-1);
    actor->IncrementHealth(-1);
    auto shown = Shown(members);
    ASSERT_EQ(shown.size(), 2u);
    for (auto* popoff : shown) {
        EXPECT_EQ(popoff->textMesh->text, "1");
        EXPECT_EQ(popoff->startPosition, glm::vec3(4.0f, 2.0f, -1.0f)) << "at the health bar's anchor";
    }
    EXPECT_NE(shown[0], shown[1]) << "two numbers at once are two members";
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_FLOAT_EQ(fractions[0], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 3.0f);

    actor->IncrementHealth(-1);
    EXPECT_TRUE(killed);
    EXPECT_EQ(Shown(members).size(), 2u) << "the killing blow shows no number";
    EXPECT_EQ(fractions.size(), 2u);
}

// The health logic must not depend on the pool: 10 - 2 = 8 is stored and 8 / 10 = 0.8 is told. No
// DamagePopoff exists in the scene, so none was created outside a pool either.
TEST_F(DamageNumberTest, WithoutAPoolALossShowsNoNumberAndIsToldAllTheSame) {
    std::vector<float> fractions;
    auto* actor = MakeActor(10, fractions);
    actor->IncrementHealth(-2);
    EXPECT_EQ(DamageTextPool::Shared(), nullptr);
    EXPECT_TRUE(AllOf<DamagePopoff>().empty());
    ASSERT_EQ(fractions.size(), 1u);
    EXPECT_FLOAT_EQ(fractions[0], 0.8f);
    EXPECT_EQ(actor->CurrentHealth(), 8);
}

// The island makes its pool as it loads, so the first blow of all shows its number: on a generator
// over what was struck, on the player over its head.
TEST_F(DamageNumberTest, OnTheIslandGeneratorsAndThePlayerShowANumberForTheirFirstLoss) {
    StartScene("Island");
    ASSERT_NE(DamageTextPool::Shared(), nullptr);
    auto* generator = AllOf<Resource::ResourceGenerator>().front();
    auto* player = AllOf<PlayerController>().front();
    const auto& members = DamageTextPool::Shared()->members;

    generator->IncrementHealth(-1);
    auto shown = Shown(members);
    ASSERT_EQ(shown.size(), 1u);
    const engine::Bounds box = generator->Bounds();
    // The centre raised by extents.y, half the box's height, is the middle of its top.
    EXPECT_EQ(shown[0]->startPosition, box.center + glm::vec3(0.0f, box.extents.y, 0.0f));
    EXPECT_EQ(shown[0]->textMesh->text, "1");

    // No frame has run since the generator's loss, so that number is still out and this one takes
    // index 1.
    player->IncrementHealth(-3);
    shown = Shown(members);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->textMesh->text, "3");
    EXPECT_EQ(shown[1]->startPosition, player->HealthBarAnchor()->GetTransform().Position());
}

}  // namespace
