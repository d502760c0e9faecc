/*
 * Checks a resource generator alone, without a scene or a spawn manager: what it takes from the
 * data of its kind, and what it announces as its health falls. MakeGenerator builds the object and
 * sets the kind, and a couple of frames then let the generator set itself up. Strikes are given
 * directly through IncrementHealth with negative amounts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceGeneratorVisual.h"
#include "tests/support/GameFixture.h"

namespace {

using Resource::ResourceGenerator;

class GeneratorTest : public testing_support::GameTest {
protected:
    // The kind is set before any frame runs, so the set-up already finds it. One collider sits on
    // the object and one on a child, to show that depletion reaches both.
    ResourceGenerator* MakeGenerator(ResourceGeneratorType type) {
        auto* object = engine::GameObject::Create("Generator");
        auto* generator = object->AddComponent<ResourceGenerator>();
        generator->generatorType = type;
        object->AddComponent<engine::SphereCollider>();
        engine::GameObject::Create("Inner", &object->GetTransform())->AddComponent<engine::SphereCollider>();
        return generator;
    }
};

TEST_F(GeneratorTest, AGeneratorTakesItsLookHealthAndToolFromItsKindsRow) {
    ResourceGenerator* tree = MakeGenerator(ResourceGeneratorType::Tree);
    ResourceGenerator* stone = MakeGenerator(ResourceGeneratorType::StoneDeposit);
    Frames(2);
    EXPECT_EQ(tree->GetGameObject().Name(), "ResourceGeneratorTree");
    EXPECT_EQ(tree->CurrentHealth(), 3);
    EXPECT_EQ(tree->RequiredAttackTool(), ToolType::Axe);
    EXPECT_EQ(stone->RequiredAttackTool(), ToolType::Pickaxe);
    ASSERT_NE(tree->resourceGeneratorVisual.Get(), nullptr);
    EXPECT_GT(tree->Bounds().extents.y, 0.5f) << "the bounds come from the look's renderers";
    // The addresses are compared, not the contents: two trees must refer to the very same list.
    EXPECT_EQ(&tree->ItemYields(), &MakeGenerator(ResourceGeneratorType::Tree)->ItemYields())
        << "one yield list per kind";
}

TEST_F(GeneratorTest, StrikesTellTheLookThenTheKillingBlowBurstsAndSwitchesEveryColliderOff) {
    ResourceGenerator* tree = MakeGenerator(ResourceGeneratorType::Tree);
    Frames(2);
    auto* look = tree->resourceGeneratorVisual.Get();
    ASSERT_NE(look, nullptr);
    std::vector<std::string> told;
    look->damageEvent.AddListener([&] { told.push_back("look damage"); });
    look->depletedEvent.AddListener([&] { told.push_back("look depleted"); });
    tree->receivedDamageEvent.AddListener([&] { told.push_back("damage"); });
    tree->depletedEvent.AddListener([&] { told.push_back("depleted"); });
    // This action is shared by all generators, so the listener checks which one is reported.
    ResourceGenerator::HealthDepletedAction.Add(
        [&](ResourceGenerator* g) { told.push_back(g == tree ? "burst" : "burst other"); });
    // A tree has 3 health. Strikes one and two each tell the look and then the generator's own
    // listeners. The third brings the burst and the depleted events without a damage event, and
    // the fourth, on a spent tree, adds nothing.
    for (int i = 0; i < 4; ++i) tree->IncrementHealth(-1);
    EXPECT_EQ(told, (std::vector<std::string>{"look damage", "damage", "look damage", "damage", "burst",
                                              "look depleted", "depleted"}));
    for (auto* collider : tree->GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(collider->Enabled());
}

TEST_F(GeneratorTest, AnUndefinedGeneratorHasNoLookAndKeepsItsName) {
    auto* object = engine::GameObject::Create("Plain");
    auto* generator = object->AddComponent<ResourceGenerator>();
    // No kind was set and no frame has run, so the refresh has no row to draw on and must leave
    // the object as it is.
    EXPECT_NO_THROW(generator->RefreshVisual());
    EXPECT_EQ(object->Name(), "Plain");
    EXPECT_EQ(generator->resourceGeneratorVisual.Get(), nullptr);
}

}  // namespace
