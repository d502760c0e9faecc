/*
 * Covers the daily rewards from the shipped table to the items on the board. The table tests load
 * the data and check how rewards grow with the claim streak, and that rewards and generators
 * together cover the item types. The giver tests call the handler's claim in the board scene and
 * follow the items through the BoardPanel, which places them or keeps them waiting when the board
 * is full. The last test needs no scene and checks the text that describes a reward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/data/DataAssetResourceGenerator.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/DailyRewardGiver.h"
#include "game/hud/DailyRewardTable.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using Items = std::vector<std::shared_ptr<Merge::MergeItemInfo>>;

// Gives -1 for an empty list, which is below level 0, so a day without items ranks under a day
// with any.
int HighestLevel(const Items& items) {
    int level = -1;
    for (const auto& item : items) level = std::max(level, item->Level());
    return level;
}

// Counts items of exactly this type and level. References whose item is gone, items about to be
// destroyed and items without info are passed over, and each match adds 1 through the bool.
int OnBoard(ResourceItemType type, int level) {
    int count = 0;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems())
        if (auto* item = ref.Get();
            item && !item->GetGameObject().IsPendingDestroy() && item->MergeItemInfo())
            count += item->MergeItemInfo()->Type() == type && item->MergeItemInfo()->Level() == level;
    return count;
}

// Counts every entry of the active list, without the filtering that OnBoard does.
int ItemCount() {
    return static_cast<int>(Merge::MergeItemManager::ActiveMergeItems().size());
}

class DailyRewardTableTest : public testing_support::ShippedSceneTest<> {};

TEST_F(DailyRewardTableTest, TheShippedTableGivesFromTheFirstClaimAndMoreLaterThenRepeatsItsLastDay) {
    auto table = engine::Resources::Load<DailyRewardTable>("Data/DailyRewards");
    ASSERT_NE(table, nullptr);
    // With a single day there would be nothing to compare, and the strict check on the highest
    // level below could not hold.
    ASSERT_GE(table->days.size(), 2u);
    EXPECT_TRUE(table->ForStreak(0).empty()) << "no claim, no reward";
    EXPECT_FALSE(table->ForStreak(1).empty()) << "the first claim gives something";
    const int days = static_cast<int>(table->days.size());
    // Streaks count from 1, so the last day's streak equals the number of days. Each day is held
    // against the one before: neither the number of items nor the highest level may drop, though
    // both may stay equal.
    for (int streak = 2; streak <= days; ++streak) {
        const Items& before = table->ForStreak(streak - 1);
        const Items& today = table->ForStreak(streak);
        EXPECT_GE(today.size(), before.size()) << "day " << streak;
        EXPECT_GE(HighestLevel(today), HighestLevel(before)) << "day " << streak;
    }
    EXPECT_GT(HighestLevel(table->ForStreak(days)), HighestLevel(table->ForStreak(1)));
    // Compares addresses, not contents: past the end of the table ForStreak must return the last
    // day's own list.
    for (int streak : {days + 1, days + 30})
        EXPECT_EQ(&table->ForStreak(streak), &table->ForStreak(days)) << "streak " << streak;
}

// What a player can come by: the generators' yields and the daily rewards between them give every
// item type there is, so no type's chain stays out of reach.
TEST_F(DailyRewardTableTest, GeneratorsAndDailyRewardsBetweenThemGiveEveryItemType) {
    std::set<ResourceItemType> given;
    auto generators = engine::Resources::Load<Data::DataAssetResourceGenerator>("Data/ResourceGenerators");
    ASSERT_NE(generators, nullptr);
    for (const auto& row : generators->Data())
        for (const auto& yield : row.itemYields) given.insert(yield.itemType);
    auto table = engine::Resources::Load<DailyRewardTable>("Data/DailyRewards");
    ASSERT_NE(table, nullptr);
    for (const auto& day : table->days)
        for (const auto& item : day.items) given.insert(item->Type());
    // Walks the enum by number from Wood to PurpleBerry, so it relies on the values between them
    // having no gaps. A type numbered outside that range is not checked here.
    for (int type = static_cast<int>(ResourceItemType::Wood);
         type <= static_cast<int>(ResourceItemType::PurpleBerry); ++type)
        EXPECT_TRUE(given.count(static_cast<ResourceItemType>(type)))
            << ToString(static_cast<ResourceItemType>(type)) << " cannot be had";
}

// The shipped board, with the island's panel delivering to it.
class DailyRewardGiverTest : public testing_support::ShippedSceneTest<> {
protected:
    // The panel is built by hand and activated only once its fields are set, while the reward
    // object is the scene's own. A failed ASSERT here keeps the test body from running, so the
    // tests can use handler and giver without checking them again.
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Board");
        auto* object = engine::GameObject::Create("Board Panel");
        object->SetActive(false);
        panel = object->AddComponent<BoardPanel>();
        panel->boardRoot = engine::GameObject::Find("Merge Board");
        panel->waitingItems = std::make_shared<Merge::MergeItemManager::SaveValueMergeItemInfos>();
        object->SetActive(true);
        Step();
        auto* reward = engine::GameObject::Find("Daily Reward");
        ASSERT_NE(reward, nullptr);
        handler = reward->GetComponent<Zelk::IdleTime::DailyReward::DailyRewardHandler>();
        giver = reward->GetComponent<DailyRewardGiver>();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(giver, nullptr);
        ASSERT_NE(giver->rewardTable, nullptr);
    }
    // Gives an empty text when the giver has no text component, so the comparison fails cleanly
    // instead of following a null pointer.
    std::string RewardLine() const { return giver->rewardText.Get() ? giver->rewardText.Get()->text : ""; }

    BoardPanel* panel = nullptr;
    Zelk::IdleTime::DailyReward::DailyRewardHandler* handler = nullptr;
    DailyRewardGiver* giver = nullptr;
};

TEST_F(DailyRewardGiverTest, EachClaimPutsItsDaysItemsOnTheBoardAndThePanelSaysWhatArrived) {
    // Two claims in a row, with the handler called directly and no day passing between them; the
    // second must give the table's second day.
    for (int streak : {1, 2}) {
        const Items& day = giver->rewardTable->ForStreak(streak);
        // The lists hold shared pointers, so equality means the very same item objects as in the
        // table, not just items of equal type and level.
        ASSERT_EQ(giver->NextReward(), day) << "the panel promises the coming claim's items";
        const int before = ItemCount();
        // Only the day's first item is followed by type and level. A day may hold several of that
        // kind, so the check after the claim asks for more than before; the exact number is
        // checked through ItemCount.
        const int firstBefore = OnBoard(day.front()->Type(), day.front()->Level());
        handler->OnClaimReward();
        Step(2);
        EXPECT_EQ(ItemCount(), before + static_cast<int>(day.size())) << "claim " << streak;
        EXPECT_GT(OnBoard(day.front()->Type(), day.front()->Level()), firstBefore) << "claim " << streak;
        EXPECT_EQ(RewardLine(), "Arrived: " + DailyRewardGiver::Describe(day)) << "claim " << streak;
    }
    EXPECT_EQ(handler->RewardState()->CollectStreak(), 2);
}

TEST_F(DailyRewardGiverTest, AClaimOnAFullBoardWaitsForSlotsLikeCollectedItems) {
    // Ends because each delivery takes a free slot. After that a claim can only go to the waiting
    // list.
    while (!panel->BoardFull())
        panel->Deliver(std::make_shared<Merge::MergeItemInfo>(0, ResourceItemType::Bone, 0));
    const int full = ItemCount();
    handler->OnClaimReward();
    Step();
    const auto given = static_cast<int>(giver->rewardTable->ForStreak(1).size());
    EXPECT_EQ(ItemCount(), full);
    EXPECT_EQ(panel->WaitingCount(), given) << "claimed on a full board, not lost";
    // One freed slot takes exactly one item, so the waiting list shrinks by one and the rest of
    // the reward stays on it.
    Merge::MergeItemManager::ActiveMergeItems().front()->DestroyItem();
    Step(3);
    EXPECT_EQ(panel->WaitingCount(), given - 1) << "the first claimed item took the freed slot";
}

TEST(DailyRewardGiverText, CountsEachTypeAndLevelInTableOrder) {
    // Takes the type first for readability; the MergeItemInfo constructor takes the level first.
    auto item = [](ResourceItemType type, int level) {
        return std::make_shared<Merge::MergeItemInfo>(level, type, 0);
    };
    EXPECT_EQ(DailyRewardGiver::Describe({}), "");
    // Levels are shown counting from 1, so level 0 reads L1 and level 1 reads L2. The two Wood
    // items are joined at the place of the first one, and a count is written only for more than
    // one item, so Stone has none.
    EXPECT_EQ(DailyRewardGiver::Describe({item(ResourceItemType::Wood, 0), item(ResourceItemType::Stone, 1),
                                          item(ResourceItemType::Wood, 0)}),
              "Wood L1 x2, Stone L2");
}

}  // namespace
