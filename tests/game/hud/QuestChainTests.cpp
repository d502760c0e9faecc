// The island's quests as a chain kept between runs: one open quest at a time, a done one closed with
// its flag up, each completion opening its part of the island and giving its reward once, and a
// restart opening again what was opened without giving anything twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/hud/QuestChain.h"
#include "game/merge/MergeItemManager.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/RegrowingGenerator.h"
#include "tests/support/KeptKeysFixture.h"

namespace {

class QuestChainTest : public testing_support::KeptKeysTest {
protected:
    void Start() {
        StartScene("Island", 2);
        chain = AllOf<QuestChain>().front();
    }
    // Quits keeping only the chain's progress, and starts the island again: a new game's board.
    void Restart() {
        RestartKeeping({QuestChain::DoneSaveKey, QuestChain::RewardedSaveKey});
        Start();
    }
    Quests::QuestTrigger* Spot(const std::string& name) {
        for (auto* trigger : AllOf<Quests::QuestTrigger>())
            if (trigger->Info() && trigger->Info()->Name() == name) return trigger;
        return nullptr;
    }
    // Its spot stands and a player walking in is taken in.
    bool Open(const std::string& name) {
        auto* spot = Spot(name);
        if (!spot || !spot->GetGameObject().ActiveInHierarchy()) return false;
        for (auto* collider : spot->GetGameObject().GetComponents<engine::Collider>())
            if (collider->isTrigger.Get() && !collider->Enabled()) return false;
        return true;
    }
    static bool Active(const char* name) {
        auto* object = engine::GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }
    static int Items() {
        int count = 0;
        for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems()) count += ref.Get() != nullptr;
        return count;
    }

    QuestChain* chain = nullptr;
};

TEST_F(QuestChainTest, OneQuestStandsAtATimeAndEachCompletionOpensAndRewardsOnce) {
    Start();
    ASSERT_GE(chain->links.size(), 8u) << "a chain of at least eight quests";
    EXPECT_TRUE(Open("Campfire"));
    EXPECT_FALSE(Open("Stone Oven")) << "waits for the campfire";
    EXPECT_TRUE(Active("East Cove Gate"));
    EXPECT_FALSE(Active("East Cove")) << "what lies behind the gate is not there yet";
    const int before = Items();

    chain->Complete("Campfire");
    Step(240);  // the reward's items fly to the board
    EXPECT_FALSE(Open("Campfire")) << "a done quest takes no one in";
    EXPECT_TRUE(Spot("Campfire")->GetGameObject().ActiveInHierarchy()) << "and still stands, flag up";
    EXPECT_TRUE(Open("Stone Oven"));
    EXPECT_EQ(Items(), before + 3) << "the campfire gives three berries";
    chain->Complete("Campfire");
    Step(240);
    EXPECT_EQ(Items(), before + 3) << "once";

    chain->Complete("Stone Oven");
    Step();
    EXPECT_FALSE(Active("East Cove Gate"));
    EXPECT_TRUE(Active("East Cove"));
    for (auto* generator : AllOf<Resource::RegrowingGenerator>())
        if (generator->GetGameObject().Name().rfind("East Cove", 0) == 0) {
            EXPECT_TRUE(generator->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(generator->CurrentHealth(), generator->MaxHealth()) << "it stands, ready to harvest";
        }
    EXPECT_EQ(chain->AreasOpened(), (std::vector<std::string>{"East Cove"}));

    for (const char* name : {"Bone Charm", "Berry Basket", "Coconut Drink"}) chain->Complete(name);
    Step();
    EXPECT_TRUE(chain->toolsInventory->HasTool(ToolType::Sword)) << "the coconut drink gives the sword";

    Restart();
    EXPECT_EQ(chain->QuestsDone(), (std::vector<std::string>{"Campfire", "Stone Oven", "Bone Charm",
                                                             "Berry Basket", "Coconut Drink"}));
    EXPECT_FALSE(Open("Campfire"));
    EXPECT_TRUE(Open("Jeweller")) << "the chain goes on where it stopped";
    EXPECT_FALSE(Open("Forge"));
    EXPECT_TRUE(Active("East Cove"));
    EXPECT_TRUE(Active("West Grove"));
    EXPECT_FALSE(Active("West Grove Gate"));
    Step(240);
    EXPECT_EQ(Items(), before) << "a restart gives no reward again";
}

TEST_F(QuestChainTest, AQuestWhoseRunEndedBetweenGoAndItsCompletionIsRewardedAtTheNextStart) {
    Start();
    const int before = Items();
    // Go took the items and the quest counts as done; the run ends before the completion 1.5 s later.
    chain->done->SetValue(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Campfire"}));
    Restart();
    Step(240);
    EXPECT_EQ(Items(), before + 3) << "the campfire's berries, at the next start";
    EXPECT_TRUE(Open("Stone Oven"));
    Restart();
    Step(240);
    EXPECT_EQ(Items(), before) << "and only then";
}

TEST_F(QuestChainTest, ANameOutsideTheChainOpensNothing) {
    Start();
    engine::LogCapture log;
    chain->Complete("Sandcastle");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Sandcastle' is no quest of the chain"));
    EXPECT_TRUE(chain->QuestsDone().empty());
    EXPECT_TRUE(Open("Campfire"));
}

}  // namespace
