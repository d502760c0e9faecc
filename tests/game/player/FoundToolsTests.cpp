#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/FoundToolsKeeper.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/save/SaveManager.h"
#include "tests/support/GameFixture.h"

namespace {

using Player::FoundToolsKeeper;
using Player::PlayerToolsInventory;

class FoundToolsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SceneManager::RegisterScene("Scenes/Camp", [this](const std::string&) {
            auto* player = engine::GameObject::Create("Player");
            inventory = player->AddComponent<PlayerToolsInventory>();
            inventory->Tools = {ToolType::Hands, ToolType::Axe};
            player->AddComponent<FoundToolsKeeper>()->toolsInventory = inventory;
            return true;
        });
    }
    void Load() {
        engine::SceneManager::LoadScene("Camp");
        Frames(2);
    }
    PlayerToolsInventory* inventory = nullptr;
};

TEST_F(FoundToolsTest, AFoundToolIsSavedAtOnceAndAddedBackWhenTheSceneLoadsAgain) {
    Load();
    int told = 0;
    inventory->addedToolToInventoryEvent.AddListener([&](ToolType) { ++told; });
    inventory->AddTool(ToolType::Pickaxe);
    inventory->AddTool(ToolType::Pickaxe);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString(FoundToolsKeeper::FoundToolsSaveKey), "[2]");

    Load();
    EXPECT_EQ(inventory->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe, ToolType::Pickaxe}));
}

TEST_F(FoundToolsTest, NumbersThatNameNoToolAreSkipped) {
    auto stored = std::dynamic_pointer_cast<Zelk::Save::SaveValueListInt>(
        Zelk::Save::SaveManager::ManagedSaveValueInstanceLookup().at(FoundToolsKeeper::FoundToolsSaveKey));
    ASSERT_NE(stored, nullptr);
    stored->SetValue(std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 77, 3}));
    Load();
    EXPECT_EQ(inventory->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe, ToolType::Sword}));
}

}  // namespace
