// The island's guided start after the first hint: one step at a time, the pin on what the step is
// about, a milestone reached early never asked for, and nothing asked again after a restart.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/FirstHint.h"
#include "game/hud/GuidedStart.h"
#include "game/hud/HarvestTargetChooser.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPickup.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

class GuidedStartTest : public testing_support::ShippedSceneTest<> {
protected:
    GamePlatform Platform() override {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        for (const auto& [key, text] : kept) store->SetString(key, text);
        GamePlatform platform;
        platform.store = std::move(store);
        return platform;
    }
    void Start() {
        StartScene("Island", 2);
        guide = AllOf<GuidedStart>().front();
        hint = AllOf<FirstHint>().front();
    }
    // Quits, keeps what the guide and the first hint saved, and starts the island again.
    void Restart() {
        boot->Quit();
        for (const char* key : {GuidedStart::SeenSaveKey, FirstHint::SeenSaveKey})
            if (engine::PreferenceStore::Current().HasKey(key))
                kept[key] = engine::PreferenceStore::Current().GetString(key);
        RestartGame();
        Start();
    }
    std::string Shown() const {
        auto* text = guide->hintText.Get();
        return text && text->Enabled() ? text->text : std::string();
    }
    std::string Milestone() const { return guide->Current() ? guide->Current()->milestone : std::string(); }
    engine::GameObject* Pinned() const { return guide->chooser->CurrentTarget(); }

    std::map<std::string, std::string> kept;
    GuidedStart* guide = nullptr;
    FirstHint* hint = nullptr;
};

TEST_F(GuidedStartTest, AfterTheFirstHintEachStepShowsUntilItsMilestoneAndNoneComesBackAfterARestart) {
    Start();
    EXPECT_EQ(guide->Current(), nullptr) << "the first hint comes first";
    EXPECT_EQ(Shown(), "");
    hint->OnHarvested();
    hint->OnCollected();
    Step();
    EXPECT_EQ(Milestone(), "OpenBoard");
    EXPECT_NE(Shown().find("Board"), std::string::npos) << Shown();

    BoardPanel::Instance()->Open();
    Step();
    EXPECT_EQ(Milestone(), "Merge") << "opening the board is the milestone";
    EXPECT_EQ(Shown(), "") << "the board covers the island, and the hint with it";
    BoardPanel::Instance()->Close();
    Step();
    EXPECT_NE(Shown().find("merge"), std::string::npos) << Shown();

    guide->Reach("Merge");
    Step(2);
    EXPECT_EQ(Milestone(), "Pickaxe");
    auto* pickup = AllOf<Player::ToolPickup>().front();
    EXPECT_EQ(Pinned(), &pickup->GetGameObject()) << "the pin shows where the pickaxe lies";

    guide->toolsInventory->AddTool(ToolType::Pickaxe);
    Step(2);
    EXPECT_EQ(guide->Current(), nullptr);
    EXPECT_EQ(Shown(), "");
    EXPECT_NE(Pinned(), &pickup->GetGameObject()) << "the pin goes back to the nearest harvest";

    Restart();
    EXPECT_TRUE(hint->Seen());
    EXPECT_EQ(guide->Current(), nullptr) << "nothing is asked again";
    EXPECT_EQ(Shown(), "");
}

TEST_F(GuidedStartTest, AMilestoneReachedBeforeItsStepIsNeverAskedFor) {
    Start();
    guide->Reach("Merge");  // a player who merged on the board before anything else
    guide->toolsInventory->AddTool(ToolType::Pickaxe);
    hint->OnHarvested();
    hint->OnCollected();
    Step();
    EXPECT_EQ(Milestone(), "OpenBoard");
    BoardPanel::Instance()->Open();
    Step();
    BoardPanel::Instance()->Close();
    Step();
    EXPECT_EQ(guide->Current(), nullptr) << "merge and pickaxe were done already";
}

}  // namespace
