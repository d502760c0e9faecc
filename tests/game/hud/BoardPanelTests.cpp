/*
 * Runs a BoardPanel against the shipped board scene and follows items from collection to their
 * slot. Deliver places an item at once, while Expect announces one in flight and ArriveNext lands
 * the next of them. An item that lands on a full board stays on the waiting list until a slot
 * frees. The tests watch three numbers along the way: the items on the board, the waiting list,
 * and the badge, which counts arrivals since the board was last opened plus landed items that
 * still wait.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/merge/BoardNotice.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeSlotManager.h"
#include "game/merge/TimedSpawnItemHandler.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// The shipped board (a new game's eight items on 63 slots) with a panel delivering to it.
class BoardPanelTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Board");
        auto* object = engine::GameObject::Create("Board Panel");
        // The object stays inactive while the panel's fields are filled in, so the panel already
        // has its board, label and waiting list when it is activated.
        object->SetActive(false);
        panel = object->AddComponent<BoardPanel>();
        panel->boardRoot = engine::GameObject::Find("Merge Board");
        label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
        panel->labelText = label;
        // The save manager fills declared values when a scene loads; this panel came later.
        panel->waitingItems = std::make_shared<Merge::MergeItemManager::SaveValueMergeItemInfos>();
        object->SetActive(true);
        Step();
    }
    static std::shared_ptr<Merge::MergeItemInfo> Wood() {
        return std::make_shared<Merge::MergeItemInfo>(0, ResourceItemType::Wood, 0);
    }
    static int Items() { return static_cast<int>(Merge::MergeItemManager::ActiveMergeItems().size()); }

    BoardPanel* panel = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(BoardPanelTest, ABoardThatFillsUpKeepsWhatArrivesWaitingUntilASlotFrees) {
    ASSERT_EQ(Items(), 8);
    // 8 items from the start plus 55 delivered make 63, one for each slot.
    for (int i = 0; i < 55; ++i) panel->Deliver(Wood());
    EXPECT_EQ(Items(), 63);
    EXPECT_TRUE(panel->BoardFull());
    panel->Expect(Wood());
    panel->Expect(std::make_shared<Merge::MergeItemInfo>(1, ResourceItemType::Stone, 0));
    panel->ArriveNext();
    panel->ArriveNext();
    Step();
    EXPECT_EQ(panel->WaitingCount(), 2) << "collected on a full board, not lost";
    EXPECT_EQ(label->text, "Board full");
    EXPECT_EQ(panel->BadgeCount(), 57) << "55 arrived and 2 waiting";

    // Frees one slot, which the first waiting item takes: 63 - 1 + 1 is 63 again. The badge stays
    // at 57 because the item only moves from waiting to arrived, 56 + 1 instead of 55 + 2.
    Merge::MergeItemManager::ActiveMergeItems().front()->DestroyItem();
    Step(3);
    EXPECT_EQ(panel->WaitingCount(), 1) << "the first waiting item took the freed slot";
    EXPECT_EQ(Items(), 63);
    EXPECT_EQ(panel->BadgeCount(), 57);
    panel->Open();
    EXPECT_EQ(panel->BadgeCount(), 1) << "opening the board clears the arrivals, not the waiting";
}

}  // namespace

namespace {

TEST_F(BoardPanelTest, WhatCameInWhileAwayIsToldOnTheIslandWhileTheBoardIsClosed) {
    auto* noteObject = engine::GameObject::Create("Island Note");
    auto* notice = engine::GameObject::Create("Island Notice")->AddComponent<Merge::BoardNotice>();
    notice->note = noteObject;
    notice->noteText = noteObject->AddComponent<engine::Text>();
    panel->islandNotice = notice;
    auto* timed =
        engine::GameObject::Find("Merge Board")->GetComponentInChildren<Merge::TimedSpawnItemHandler>(true);
    ASSERT_NE(timed, nullptr);
    // Raises the event directly, so no time has to pass for the handler to grant anything.
    timed->grantedFromIdleEvent.Invoke(3);
    EXPECT_EQ(notice->Shown(), "While you were away: 3 new items");
    EXPECT_TRUE(notice->IsShowing());

    panel->Open();
    // Blanks the text of the first notice, so that anything the second event wrote would show up
    // in the check below.
    notice->Show("");
    timed->grantedFromIdleEvent.Invoke(2);
    EXPECT_EQ(notice->Shown(), "") << "the board's own note tells it while the board is open";
}

}  // namespace

namespace {

// An item collected on the island is the saved state's from that moment: a save during its flight to
// the board (the quit save at the end of a run) holds it, and the scene's teardown has nothing left to do.
TEST_F(BoardPanelTest, AnItemInFlightIsOnTheSavedWaitingListUntilItArrives) {
    ASSERT_EQ(Items(), 8);
    panel->Expect(Wood());
    panel->Expect(std::make_shared<Merge::MergeItemInfo>(1, ResourceItemType::Stone, 0));
    ASSERT_NE(panel->waitingItems->Value(), nullptr);
    EXPECT_EQ(panel->waitingItems->Value()->size(), 2u) << "saved from the moment of collection";
    Step(3);
    EXPECT_EQ(Items(), 8) << "still flying: not on the board yet";
    // Items in flight are on the waiting list but not in the badge, which counts them only once
    // they have landed.
    EXPECT_EQ(panel->BadgeCount(), 0);

    // Each landing moves one item: the board goes 8, 9, 10, the waiting list 2, 1, 0 and the badge
    // 0, 1, 2.
    panel->ArriveNext();
    EXPECT_EQ(Items(), 9);
    EXPECT_EQ(panel->WaitingCount(), 1);
    EXPECT_EQ(panel->BadgeCount(), 1);
    panel->ArriveNext();
    EXPECT_EQ(Items(), 10);
    EXPECT_EQ(panel->WaitingCount(), 0);
    EXPECT_EQ(panel->BadgeCount(), 2);
}

}  // namespace
