// The shipped island's data: what the scene places and how the character is set up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerActionController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPhysical.h"
#include "game/resource/ResourceGenerator.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// Every test here reads a freshly started island; nothing is moved or struck.
class IslandSceneTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
    }
};

TEST_F(IslandSceneTest, EveryKindGrowsThreeTimesOverWithItsSpawnMarkerAndItsLook) {
    std::map<ResourceGeneratorType, int> kinds;
    for (auto* generator : AllOf<Resource::ResourceGenerator>()) {
        // Behind a gate no quest has opened yet: it stands once the part of the island is opened.
        if (!generator->GetGameObject().ActiveInHierarchy()) continue;
        ++kinds[generator->GeneratorType()];
        EXPECT_NE(generator->SafeSpawnMarker(), nullptr) << generator->GetGameObject().Name();
        EXPECT_NE(generator->resourceGeneratorVisual.Get(), nullptr) << generator->GetGameObject().Name();
        EXPECT_EQ(generator->CurrentHealth(), generator->MaxHealth());
    }
    // Looking up a kind that was never counted adds it with 0, so a missing kind fails the
    // comparison and is named in the message.
    for (ResourceGeneratorType kind : {ResourceGeneratorType::Tree, ResourceGeneratorType::StoneDeposit,
                                       ResourceGeneratorType::IronDeposit, ResourceGeneratorType::GoldDeposit,
                                       ResourceGeneratorType::RedBerryBush, ResourceGeneratorType::BonePile})
        EXPECT_GE(kinds[kind], 3) << ToString(kind);
}

TEST_F(IslandSceneTest, TheCharacterStartsWithHandsAndAxeAndCarriesEveryToolAndItsActionStates) {
    auto inventories = AllOf<Player::PlayerToolsInventory>();
    ASSERT_EQ(inventories.size(), 1u);
    // A vector is compared, so the order matters too: hands first, then the axe.
    EXPECT_EQ(inventories[0]->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe}));
    std::set<ToolType> tools;
    for (auto* tool : AllOf<Tool::ToolPhysical>()) tools.insert(tool->ToolType);
    // Collected in a set, so it does not matter in what order the tools are found or whether one
    // appears twice.
    EXPECT_EQ(tools,
              (std::set<ToolType>{ToolType::Axe, ToolType::Pickaxe, ToolType::Sword, ToolType::Hands}));

    auto actions = AllOf<Player::PlayerActionController>();
    ASSERT_EQ(actions.size(), 1u);
    auto* animator = actions[0]->animator.Get();
    ASSERT_NE(animator, nullptr);
    const auto& controller = *animator->controller;
    const int actionLayer = controller.FindLayer("Dynamic Action Layer");
    // A negative index means that the layer was not found, and the state lookups below need a real
    // one.
    ASSERT_GE(actionLayer, 0);
    EXPECT_EQ(actions[0]->DynamicActionLayerIndex(), actionLayer);
    // Each action names its animator state by text. A state renamed in the controller but not in
    // the action's data would be caught here.
    for (const auto& info : actions[0]->actionAnimationInfos)
        EXPECT_GE(controller.FindState(actionLayer, info.AnimatorStateName), 0) << info.AnimatorStateName;
    // The basic movement states are looked up on layer 0, apart from the action layer.
    for (const char* state : {"Idle", "Run", "Hurt", "Dead"})
        EXPECT_GE(controller.FindState(0, state), 0) << state;
    // Parameters are matched by name as well, so these two names have to stay in step with the
    // controller.
    EXPECT_GE(controller.FindParameter("Running"), 0);
    EXPECT_GE(controller.FindParameter("Speed"), 0);
}

}  // namespace
