// The island's guided start after the first hint: one step at a time, the pin on what the step is
// about, a milestone reached early never asked for, and nothing asked again after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/FirstHint.h"
#include "game/hud/GuidedStart.h"
#include "game/hud/HarvestTargetChooser.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPickup.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestTrigger.h"
#include "tests/support/KeptKeysFixture.h"

namespace {

class GuidedStartTest : public testing_support::KeptKeysTest {
protected:
    void Start() {
        StartScene("Island", 2);
        guide = AllOf<GuidedStart>().front();
        hint = AllOf<FirstHint>().front();
    }
    // Quits, keeps what the guide and the first hint saved, and starts the island again.
    void Restart() {
        RestartKeeping({GuidedStart::SeenSaveKey, FirstHint::SeenSaveKey});
        Start();
    }
    std::string Shown() const {
        auto* text = guide->hintText.Get();
        return text && text->Enabled() ? text->text : std::string();
    }
    std::string Milestone() const { return guide->Current() ? guide->Current()->milestone : std::string(); }
    engine::GameObject* Pinned() const { return guide->chooser->CurrentTarget(); }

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
    EXPECT_EQ(Milestone(), "Quest") << "a tool found ends its step";
    auto* quest = AllOf<Quests::QuestTrigger>().front();
    EXPECT_EQ(Pinned(), &quest->GetGameObject()) << "the pin shows the first quest's ring";

    quest->Info()->OnCompletion().Invoke();  // as a completion ends, 1.5 s after Go
    Step(2);
    EXPECT_EQ(guide->Current(), nullptr);
    EXPECT_EQ(Shown(), "");
    EXPECT_NE(Pinned(), &quest->GetGameObject()) << "the pin goes back to the nearest harvest";

    Restart();
    EXPECT_TRUE(hint->Seen());
    EXPECT_EQ(guide->Current(), nullptr) << "nothing is asked again";
    EXPECT_EQ(Shown(), "");
}

TEST_F(GuidedStartTest, AMilestoneReachedBeforeItsStepIsNeverAskedFor) {
    Start();
    guide->Reach("Merge");  // a player who merged on the board before anything else
    guide->toolsInventory->AddTool(ToolType::Pickaxe);
    guide->Reach("Quest");
    hint->OnHarvested();
    hint->OnCollected();
    Step();
    EXPECT_EQ(Milestone(), "OpenBoard");
    BoardPanel::Instance()->Open();
    Step();
    BoardPanel::Instance()->Close();
    Step();
    EXPECT_EQ(guide->Current(), nullptr) << "merge, pickaxe and quest were done already";
}

}  // namespace
