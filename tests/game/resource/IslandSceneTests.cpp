// The shipped island's data: what the scene places and how the character is set up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneFiles.h"
#include "game/player/PlayerActionController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPhysical.h"
#include "game/resource/ResourceGenerator.h"
#include "tests/support/GameFixture.h"

namespace {

class IslandSceneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::InstallSceneSource();
        engine::SceneManager::LoadScene("Island");
        engine->FinishFrame();
        Frames(2);
    }
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> found;
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
            for (auto* component : root->GetComponentsInChildren<T>(true)) found.push_back(component);
        return found;
    }
};

TEST_F(IslandSceneTest, EveryKindGrowsThreeTimesOverWithItsSpawnMarkerAndItsLook) {
    std::map<ResourceGeneratorType, int> kinds;
    for (auto* generator : All<Resource::ResourceGenerator>()) {
        ++kinds[generator->GeneratorType()];
        EXPECT_NE(generator->SafeSpawnMarker(), nullptr) << generator->GetGameObject().Name();
        EXPECT_NE(generator->resourceGeneratorVisual.Get(), nullptr) << generator->GetGameObject().Name();
        EXPECT_EQ(generator->CurrentHealth(), generator->MaxHealth());
    }
    for (ResourceGeneratorType kind : {ResourceGeneratorType::Tree, ResourceGeneratorType::StoneDeposit,
                                       ResourceGeneratorType::IronDeposit, ResourceGeneratorType::GoldDeposit,
                                       ResourceGeneratorType::RedBerryBush, ResourceGeneratorType::BonePile})
        EXPECT_GE(kinds[kind], 3) << ToString(kind);
}

TEST_F(IslandSceneTest, TheCharacterStartsWithHandsAndAxeAndCarriesEveryToolAndItsActionStates) {
    auto inventories = All<Player::PlayerToolsInventory>();
    ASSERT_EQ(inventories.size(), 1u);
    EXPECT_EQ(inventories[0]->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe}));
    std::set<ToolType> tools;
    for (auto* tool : All<Tool::ToolPhysical>()) tools.insert(tool->ToolType);
    EXPECT_EQ(tools,
              (std::set<ToolType>{ToolType::Axe, ToolType::Pickaxe, ToolType::Sword, ToolType::Hands}));

    auto actions = All<Player::PlayerActionController>();
    ASSERT_EQ(actions.size(), 1u);
    auto* animator = actions[0]->animator.Get();
    ASSERT_NE(animator, nullptr);
    const auto& controller = *animator->controller;
    const int actionLayer = controller.FindLayer("Dynamic Action Layer");
    ASSERT_GE(actionLayer, 0);
    EXPECT_EQ(actions[0]->DynamicActionLayerIndex(), actionLayer);
    for (const auto& info : actions[0]->actionAnimationInfos)
        EXPECT_GE(controller.FindState(actionLayer, info.AnimatorStateName), 0) << info.AnimatorStateName;
    for (const char* state : {"Idle", "Run", "Hurt", "Dead"})
        EXPECT_GE(controller.FindState(0, state), 0) << state;
    EXPECT_GE(controller.FindParameter("Running"), 0);
    EXPECT_GE(controller.FindParameter("Speed"), 0);
}

}  // namespace
