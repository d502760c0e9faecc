// The island's generators grow back: a spent one stands again after its wait, with its look, its
// body and its ring, and can be harvested again; one whose wait still runs at the scene's start
// starts spent, showing what is left.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"
#include "game/resource/RegrowingGenerator.h"
#include "game/resource/ResourceGeneratorVisual.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using Resource::RegrowingGenerator;
using Zelk::IdleTime::OfflineTimerManager;

// Does not start the island in a SetUp, because the second test has to load it twice with a timer
// made in between.
class RegrowingGeneratorTest : public testing_support::ShippedSceneTest<> {
protected:
    // Has to be called again after each StartScene, since an earlier pointer belongs to the scene
    // that was replaced.
    RegrowingGenerator* FirstTree() {
        for (auto* generator : AllOf<RegrowingGenerator>())
            if (generator->GeneratorType() == ResourceGeneratorType::Tree) return generator;
        return nullptr;
    }
    // Looks at direct children only and finds inactive ones too, which the checks on a hidden
    // Leftover or HarvestRing depend on.
    static engine::GameObject* Child(RegrowingGenerator& generator, const char* name) {
        for (auto* child : generator.GetTransform().Children())
            if (child->Owner().Name() == name) return &child->Owner();
        return nullptr;
    }
    static bool BodyEnabled(RegrowingGenerator& generator) {
        auto* body = generator.GetComponent<engine::Collider>();
        return body && body->Enabled();
    }
    // Steps whole seconds of the fixed 1/60 s frame.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(RegrowingGeneratorTest, ASpentTreeStandsAgainAfterItsWaitAndCanBeFelledAgain) {
    StartScene("Island", 2);
    auto* tree = FirstTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(tree->regrowKey.empty());
    const int health = tree->MaxHealth();
    // Takes the whole health in a single blow, so the wait starts at a known frame.
    tree->IncrementHealth(-health);
    ASSERT_TRUE(tree->HasBeenDepleted());
    EXPECT_TRUE(OfflineTimerManager::HasTimer(tree->regrowKey)) << "the wait is an offline timer";
    Seconds(1.0f);
    EXPECT_FALSE(BodyEnabled(*tree));
    EXPECT_TRUE(Child(*tree, "Leftover")->ActiveSelf());
    // The tolerance of 0.1 s is worth six frames.
    EXPECT_NEAR(tree->RegrowSecondsLeft(), tree->regrowSeconds - 1.0f, 0.1f);

    // Steps through the rest of the wait. The single extra frame gives the generator its turn to
    // notice that the time is up.
    Seconds(tree->regrowSeconds - 1.0f);
    Step();
    EXPECT_FALSE(tree->HasBeenDepleted());
    EXPECT_EQ(tree->CurrentHealth(), health);
    EXPECT_EQ(tree->RegrowSecondsLeft(), 0.0f);
    EXPECT_FALSE(OfflineTimerManager::HasTimer(tree->regrowKey)) << "a standing tree keeps no timer";
    EXPECT_TRUE(BodyEnabled(*tree));
    EXPECT_FALSE(Child(*tree, "Leftover")->ActiveSelf());
    EXPECT_TRUE(Child(*tree, "HarvestRing")->ActiveSelf());
    // The new look starts smaller and grows, so its scale is read only after another second.
    Seconds(1.0f);
    auto* look = tree->resourceGeneratorVisual.Get();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(look->GetTransform().LocalScale().y, 1.0f, 1e-3f) << "the new look has grown to its size";

    // The same amount fells it again only if the health came back in full.
    tree->IncrementHealth(-health);
    EXPECT_TRUE(tree->HasBeenDepleted()) << "felled a second time";
    EXPECT_TRUE(OfflineTimerManager::HasTimer(tree->regrowKey));
}

TEST_F(RegrowingGeneratorTest, AWaitStillRunningAtTheStartLeavesTheTreeSpentUntilItEnds) {
    StartScene("Island", 2);
    // Copied, not referenced, because the tree that holds the key goes away with the reload below.
    const std::string key = FirstTree()->regrowKey;
    // A wait of 60 s with 5 s still to run, so most of it lies before the scene's start.
    OfflineTimerManager::CreateAndStartTimer(key, 60.0f, 5.0f);
    // The second load is the one under test: the timer already exists when the generators start.
    StartScene("Island", 2);
    auto* tree = FirstTree();
    // The key must be the same after a reload, as it is the only tie between the tree and its
    // timer.
    ASSERT_EQ(tree->regrowKey, key);
    EXPECT_TRUE(tree->HasBeenDepleted());
    EXPECT_EQ(tree->CurrentHealth(), 0);
    EXPECT_FALSE(BodyEnabled(*tree));
    EXPECT_TRUE(Child(*tree, "Leftover")->ActiveSelf());
    EXPECT_FALSE(Child(*tree, "HarvestRing")->ActiveSelf());
    EXPECT_FALSE(tree->resourceGeneratorVisual->GetGameObject().ActiveSelf()) << "no standing look";

    // Just the 5 s that were left and one frame more, not the full 60 s.
    Seconds(5.0f);
    Step();
    EXPECT_FALSE(tree->HasBeenDepleted());
    EXPECT_TRUE(BodyEnabled(*tree));
    EXPECT_TRUE(tree->resourceGeneratorVisual->GetGameObject().ActiveSelf());
}

}  // namespace
