/*
 * Checks that tools found during play outlast a scene load. Each fixture registers a builder for a
 * small camp scene, and loading that scene makes a fresh player whose inventory begins with the
 * same two tools. Whatever else the inventory holds after a load must therefore have come from the
 * saved list through the keeper. The second fixture adds a pickup to the camp and checks that it
 * gives way to a tool already owned.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/FoundToolsKeeper.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPickup.h"
#include "game/save/SaveManager.h"
#include "tests/support/GameFixture.h"

namespace {

using Player::FoundToolsKeeper;
using Player::PlayerToolsInventory;

class FoundToolsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The builder runs again on each load and points inventory at the new player's component.
        // The pointer is null before the first Load, and listeners added to an earlier inventory
        // do not carry over.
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
    // No frame has run since AddTool, so the save has to happen within that call. The list holds
    // the found pickaxe alone, without the two starting tools.
    EXPECT_EQ(engine::PreferenceStore::Current().GetString(FoundToolsKeeper::FoundToolsSaveKey), "[2]");

    Load();
    EXPECT_EQ(inventory->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe, ToolType::Pickaxe}));
}

TEST_F(FoundToolsTest, NumbersThatNameNoToolAreSkipped) {
    // The saved value must be registered before any scene is loaded: at() throws if the key is
    // missing, and the cast gives null if the value is of another type.
    auto stored = std::dynamic_pointer_cast<Zelk::Save::SaveValueListInt>(
        Zelk::Save::SaveManager::ManagedSaveValueInstanceLookup().at(FoundToolsKeeper::FoundToolsSaveKey));
    ASSERT_NE(stored, nullptr);
    // Set before Load so that the keeper meets these numbers when it starts. 3 comes back as the
    // sword, while 0 and 77 add nothing.
    stored->SetValue(std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 77, 3}));
    Load();
    EXPECT_EQ(inventory->Tools, (std::vector<ToolType>{ToolType::Hands, ToolType::Axe, ToolType::Sword}));
}

}  // namespace

namespace {

// A camp with the pickaxe lying about, made before or after the player (and its keeper) starts.
class KeptToolPickupTest : public testing_support::GameTest {
protected:
    // Registering the same scene name again has to replace the earlier builder, since the test
    // switches the order between loads.
    void Register(bool pickupFirst) {
        engine::SceneManager::RegisterScene("Scenes/Camp", [this, pickupFirst](const std::string&) {
            engine::GameObject* lying = nullptr;
            if (pickupFirst) lying = engine::GameObject::Create("Pickaxe Pickup");
            auto* player = engine::GameObject::Create("Player");
            inventory = player->AddComponent<Player::PlayerToolsInventory>();
            inventory->Tools = {ToolType::Hands, ToolType::Axe};
            player->AddComponent<FoundToolsKeeper>()->toolsInventory = inventory;
            if (!lying) lying = engine::GameObject::Create("Pickaxe Pickup");
            // The pickup component is added after the player's components in either case. What
            // pickupFirst changes is which object is created first.
            auto* pickup = lying->AddComponent<Player::ToolPickup>();
            pickup->tool = ToolType::Pickaxe;
            pickup->toolsInventory = inventory;
            pickup->pickedUpEvent.AddListener([this] { ++found; });
            return true;
        });
    }
    void Load() {
        engine::SceneManager::LoadScene("Camp");
        Frames(2);
    }
    // Looks the object up by name, so no pointer has to survive a reload.
    static bool PickupLies() { return engine::GameObject::Find("Pickaxe Pickup") != nullptr; }

    Player::PlayerToolsInventory* inventory = nullptr;
    int found = 0;
};

TEST_F(KeptToolPickupTest, AToolAlreadyOwnedIsNotLaidOutAgainAndItsFindIsNotTold) {
    Register(true);
    Load();
    EXPECT_TRUE(PickupLies()) << "a new game's pickaxe is there to find";
    inventory->AddTool(ToolType::Pickaxe);  // as found, or as the tester's overlay gives it
    // The tool was added straight to the inventory, so the pickup has to notice this within a
    // frame without being touched.
    Frames(1);
    EXPECT_FALSE(PickupLies()) << "owned now: nothing left to pick up";

    // The kept tool comes back through the keeper, which may start before or after the pickup.
    for (bool pickupFirst : {true, false}) {
        SCOPED_TRACE(pickupFirst ? "pickup made first" : "player made first");
        Register(pickupFirst);
        // Reset before the load, so that a find told while the scene starts is counted too.
        found = 0;
        Load();
        EXPECT_TRUE(inventory->HasTool(ToolType::Pickaxe)) << "kept";
        EXPECT_FALSE(PickupLies()) << "a kept tool is not placed again";
        EXPECT_EQ(found, 0) << "no find, no sound or note";
    }
}

}  // namespace
