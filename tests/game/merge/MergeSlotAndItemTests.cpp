/*
 * Tests slots, items, the saved list and item movement on a running board. Each test starts a
 * board, acts on its slots or items, and compares states or the strings given by the recorder,
 * Board and Saved. Tests that need more than one board end the game, set it up again, clear the
 * slots and, for a saved board, fill the store before Start, because the save value reads it while
 * the board is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "game/merge/MergeItemMovement.h"
#include "game/save/SaveManager.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Merge::MergeSlot;
using Merge::MergeSlotManager;
using Merge::SlotState;
using Strings = std::vector<std::string>;

TEST_F(MergeBoardTest, SlotStatesFollowTheirTransitionsAndOnlyEmptySlotsAreFree) {
    Start({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    Merge::MergeItem* item = slots[0]->OccupiedMergeItem();
    ASSERT_NE(item, nullptr);
    MergeSlot* free = nullptr;

    struct Step {
        const char* name;
        // A plain function pointer, so the steps are lambdas without captures and get the slot and
        // the item as arguments.
        void (*act)(MergeSlot&, Merge::MergeItem*);
        SlotState state;
        bool holdsItem;
    };
    const Step steps[] = {
        {"a merge target keeps its occupant", [](MergeSlot& s, Merge::MergeItem*) { s.SetToMerging(); },
         SlotState::Merging, true},
        {"unoccupied", [](MergeSlot& s, Merge::MergeItem*) { s.SetToUnoccupied(); }, SlotState::Empty, false},
        {"occupied", [](MergeSlot& s, Merge::MergeItem* i) { s.SetOccupiedItem(i); }, SlotState::Active,
         true},
    };
    // The steps run in order on one slot and build on each other: the last one can occupy the slot
    // because the one before emptied it.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*slots[0], item);
        EXPECT_EQ(slots[0]->SlotState(), step.state);
        EXPECT_EQ(slots[0]->OccupiedMergeItem() != nullptr, step.holdsItem);
    }

    // Slot 1 has no item but is set to Merging as well. No slot is free now, which shows that the
    // search goes by the state and not by whether an item is there.
    slots[0]->SetToMerging();
    slots[1]->SetToMerging();
    EXPECT_FALSE(MergeSlotManager::TryGetFirstUnoccupiedSlot(free));
    EXPECT_EQ(free, nullptr);
    EXPECT_FALSE(MergeSlotManager::EmptySlotExists());
    slots[1]->SetToUnoccupied();
    ASSERT_TRUE(MergeSlotManager::TryGetFirstUnoccupiedSlot(free));
    EXPECT_EQ(free, slots[1]);
}

TEST_F(MergeBoardTest, SlotRegistryTakesActiveSlotsInHierarchyOrderAndCanRenumberThem) {
    struct Case {
        const char* name;
        bool autoAssign;
        Strings ids;
        int lookedUp;
        int expectedSlot;  // index into the built slots; -1 for none
    };
    const Case cases[] = {
        {"designer ids kept; a shared id finds the first", false, {"7", "3", "3"}, 3, 1},
        {"renumbered from 0", true, {"0", "1", "2"}, 2, 2},
        {"an unknown id finds nothing", false, {"7", "3", "3"}, 5, -1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case needs a game of its own. This ends the running one, at first the one the test
        // framework set up, and the framework ends the last, so the calls stay paired.
        TearDown();
        SetUp();
        slots.clear();
        Start({.slotIds = {7, 3, 3}, .autoAssignSlotIds = test.autoAssign});
        Strings ids;
        for (const auto& slot : MergeSlotManager::MergeSlots()) ids.push_back(std::to_string(slot->SlotId()));
        EXPECT_EQ(ids, test.ids);
        // The -1 is tested before the cast, as it would otherwise turn into a huge index.
        EXPECT_EQ(MergeSlotManager::GetMergeSlot(test.lookedUp),
                  test.expectedSlot < 0 ? nullptr : slots[static_cast<std::size_t>(test.expectedSlot)]);
    }
    // Uses the board of the last case, which kept its ids, so slots[1] has id 3. If a renumbering
    // case came last, the text would be "Slot 1".
    EXPECT_EQ(slots[1]->SaveValueVariant(), "Slot 3");
}

TEST_F(MergeBoardTest, InactiveSlotsStayOutOfTheRegistry) {
    Build({.slotIds = Ids(3)});
    // Done between Build and the first frame, since the slots are registered when the board
    // starts.
    slots[1]->GetGameObject().SetActive(false);
    Frames(1);
    ASSERT_EQ(MergeSlotManager::MergeSlots().size(), 2u);
    // The registry closes the gap, so index 1 is the third slot. An index into it is not a slot
    // id.
    EXPECT_EQ(MergeSlotManager::MergeSlots()[1].Get(), slots[2]);
}

TEST_F(MergeBoardTest, PointerInputBecomesBusActionsOnlyWhereAnItemIs) {
    Start({.slotIds = Ids(2), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    Merge::MergeItem* item = slots[0]->OccupiedMergeItem();
    ASSERT_NE(item, nullptr);
    engine::PointerEventData data;
    // Drops whatever was heard while the board started, so that only the calls below count.
    recorder->heard.clear();

    // Without an item, drag and end of drag say nothing, and only the click is heard, as a tap on
    // the slot.
    slots[1]->OnDrag(data);  // an Empty slot
    slots[1]->OnEndDrag(data);
    slots[1]->OnPointerClick(data);
    slots[0]->OnDrag(data);
    slots[0]->OnEndDrag(data);
    item->OnPointerDown(data);
    item->OnPointerClick(data);  // a plain tap
    item->OnDrag(data);
    item->OnEndDrag(data);
    item->OnPointerClick(data);  // the release of that drag
    item->OnPointerDown(data);
    item->OnPointerClick(data);  // a new press taps again

    // Twelve calls leave seven entries. Silent are the two drag calls on the Empty slot, the two
    // presses, and the click that ends the item's drag.
    EXPECT_EQ(recorder->heard,
              (Strings{"tap slot 1", "drag 0 Wood 0@0", "drop 0 Wood 0@0", "tap item Wood 0@0",
                       "drag 0 Wood 0@0", "drop 0 Wood 0@0", "tap item Wood 0@0"}));
}

TEST_F(MergeBoardTest, ANewGameShowsTheDefaultItemsAndASavedEmptyBoardStaysEmpty) {
    const std::vector<std::shared_ptr<Merge::MergeItemInfo>> defaults = {
        Info(1, ResourceItemType::Wood, 2), Info(0, ResourceItemType::PurpleBerry, 0)};
    Start({.slotIds = Ids(3), .defaultItems = defaults});
    EXPECT_EQ(Board(), (Strings{"PurpleBerry 0@0", "-", "Wood 1@2"}));
    // The same two items as above in another order: the saved list follows the default items,
    // while Board follows the slots.
    EXPECT_EQ(Saved(), (Strings{"Wood 1@2", "PurpleBerry 0@0"}));
    // The designer's records are not the board's: moving an item leaves the new-game board as it was.
    EXPECT_NE(slots[2]->OccupiedMergeItem()->MergeItemInfo(), defaults[0]);

    TearDown();
    SetUp();
    slots.clear();
    // An empty list is still a saved board, that of a player who has cleared it, and so differs
    // from having nothing stored. Only the latter brings in the default items.
    Store("[]");
    Start({.slotIds = Ids(3), .defaultItems = defaults});
    EXPECT_EQ(Board(), (Strings{"-", "-", "-"}));
    EXPECT_TRUE(saveValue->IsPopulated());
}

TEST_F(MergeBoardTest, AMovedItemIsSavedInItsNewSlotAndDestroyedItemsLeaveTheList) {
    Start({.slotIds = Ids(6),
           .defaultItems = {Info(0, ResourceItemType::Wood, 2), Info(1, ResourceItemType::Wood, 3)}});
    Merge::MergeItem* moved = slots[2]->OccupiedMergeItem();
    moved->SetSlot(slots[5]);
    EXPECT_EQ(moved->Slot(), slots[5]);
    saveValue->Save();
    EXPECT_EQ(Saved(), (Strings{"Wood 0@5", "Wood 1@3"}));
    // Looks into the stored text itself, to show that Save wrote the new slot and not only the
    // list in memory. The search relies on JSON without a space after the colon.
    EXPECT_NE(engine::PreferenceStore::Current()
                  .GetString(Merge::MergeItemManager::MergeItemInfosSaveKey)
                  .find("\"slotId\":5"),
              std::string::npos);

    Merge::MergeItem* gone = slots[3]->OccupiedMergeItem();
    gone->DestroyItem();
    gone->DestroyItem();  // reported once
    // The list has shrunk without another call to Save: destroying an item takes it out of the
    // list at once.
    EXPECT_EQ(Saved(), (Strings{"Wood 0@5"}));
    ASSERT_EQ(Merge::MergeItemManager::ActiveMergeItems().size(), 1u);
    // Its slot does not go on holding it, even before the end of the frame removes it.
    EXPECT_EQ(slots[3]->SlotState(), SlotState::Empty);
    EXPECT_EQ(slots[3]->OccupiedMergeItem(), nullptr);
    Frames(1);
    EXPECT_EQ(slots[3]->OccupiedMergeItem(), nullptr);
}

TEST_F(MergeBoardTest, ADamagedSavedBoardRestoresWhatItCanAndNamesWhatItRefuses) {
    // Stored is raw text, so a case can hold forms that the game would not write itself. An empty
    // logged means that the log is not checked, not that it must be empty.
    struct Case {
        const char* name;
        std::string stored;
        Strings board;
        const char* logged;  // an error expected in the log; empty when none
        // Records the game cannot show, kept in the saved list as stored for a build that can.
        Strings kept = {};
    };
    // Far deeper than anything may recurse through: 99,000 nested arrays.
    const std::string deep = std::string(99000, '[') + std::string(99000, ']');
    // Two kinds of bad record are told apart. What cannot be read, and type 0, is dropped for
    // good; what reads well but has no row or asset is logged and kept in the saved list. In the
    // last case the first record holds slot 2, so the second goes to slot 0 and is saved with that
    // id.
    const Case cases[] = {
        {"no list is an empty board", "null", {"-", "-", "-"}, ""},
        {"absent records are skipped",
         R"([null, {"level": 1, "type": 1, "slotId": 2}, null])",
         {"-", "-", "Wood 1@2"},
         ""},
        {"a record the save layer refuses is skipped",
         R"([{"level": 0, "type": 99, "slotId": 0}, {"level": 1, "type": 1, "slotId": 2}])",
         {"-", "-", "Wood 1@2"},
         ""},
        {"a level above the maximum",
         R"([{"level": 3, "type": 1, "slotId": 0}, {"level": 0, "type": 1, "slotId": 1}])",
         {"-", "Wood 0@1", "-"},
         "No item found in data with level: 3",
         {"Wood 3@0"}},
        {"a negative level, with the same message",
         R"([{"level": -1, "type": 1, "slotId": 0}, {"level": 0, "type": 1, "slotId": 1}])",
         {"-", "Wood 0@1", "-"},
         "No item found in data with level: -1",
         {"Wood -1@0"}},
        {"a type without an item asset",
         R"([{"level": 0, "type": 8, "slotId": 0}, {"level": 0, "type": 11, "slotId": 1}])",
         {"-", "PurpleBerry 0@1", "-"},
         "Ruby",
         {"Ruby 0@0"}},
        {"Undefined records are skipped",
         R"([{"level": 0, "type": 0, "slotId": 0}, {"level": 0, "type": 1, "slotId": 0}])",
         {"Wood 0@0", "-", "-"},
         ""},
        {"a record nested too deeply to read is skipped",
         "[" + deep + R"(, {"level": 1, "type": 1, "slotId": 2}])",
         {"-", "-", "Wood 1@2"},
         "nests deeper"},
        {"a list nested too deeply to read is an empty board", deep, {"-", "-", "-"}, "nests deeper"},
        {"a record that is not JSON is skipped",
         R"([{"level": 1, "type": 1, "slotId": 2}, {"level": oops}])",
         {"-", "-", "Wood 1@2"},
         ""},
        {"a shared slot id sends the second record to the first Empty slot",
         R"([{"level": 0, "type": 1, "slotId": 2}, {"level": 1, "type": 1, "slotId": 2}])",
         {"Wood 1@0", "-", "Wood 0@2"},
         ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        slots.clear();
        // Created before Start, because the errors are logged while the stored board is loaded.
        engine::LogCapture log;
        Store(test.stored);
        // The default item would appear as "Wood 2@0", which no case expects, so falling back to a
        // new game would be noticed.
        Start({.slotIds = Ids(3), .defaultItems = {Info(2, ResourceItemType::Wood, 0)}});
        EXPECT_EQ(Board(), test.board);
        if (*test.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, test.logged)) << test.logged;
        }
        // What is saved next is the board as it now stands, and the records it cannot show.
        Strings onBoard = test.kept;
        for (const auto& shown : test.board)
            if (shown != "-") onBoard.push_back(shown);
        Strings saved = Saved();
        // Both lists are sorted because the kept records and those on the board may be mixed in
        // the saved list, and the order does not matter here.
        std::sort(saved.begin(), saved.end());
        std::sort(onBoard.begin(), onBoard.end());
        EXPECT_EQ(saved, onBoard);
        // Loading must announce items as restored, not as newly created.
        for (const auto& spawn : recorder->spawned) EXPECT_FALSE(spawn.NewlyCreated());
    }
}

TEST_F(MergeBoardTest, TheManagedBoardComesBackExactlyAfterASaveSweep) {
    Start({.slotIds = Ids(4),
           .defaultItems = {Info(0, ResourceItemType::Wood, 1), Info(1, ResourceItemType::PurpleBerry, 3)}});
    slots[1]->OccupiedMergeItem()->SetSlot(slots[2]);  // moved without a spawn since
    saveValue->Save();
    engine::PreferenceStore::Current().Flush();
    // Copied into a local so that the text outlives the game that is ended next.
    const std::string stored =
        engine::PreferenceStore::Current().GetString(Merge::MergeItemManager::MergeItemInfosSaveKey);

    TearDown();
    SetUp();
    slots.clear();
    Store(stored);
    // This default differs from the saved items, so a board that ignored the save would show a
    // Wood in slot 0.
    Start({.slotIds = Ids(4), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    EXPECT_EQ(Board(), (Strings{"-", "-", "Wood 0@2", "PurpleBerry 1@3"}));
}

TEST_F(MergeBoardTest, AnAutoMoveGlidesByExponentialApproachAndEndsOnceOnTheTarget) {
    Start({.slotIds = Ids(4), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    auto* movement = slots[0]->OccupiedMergeItem()->MergeItemMovement();
    ASSERT_NE(movement, nullptr);
    int completed = 0;
    movement->completedAutoMovementAction.Add([&] { ++completed; });
    engine::Transform& target = slots[3]->ItemHolderTransform();

    // The false asks for a glide and not a jump, and 0.5 scales the lerp strength of 20 from the
    // item template. The way is 3 units, from slot 0 to slot 3.
    movement->AutoMoveToTarget(target, false, 0.5f);
    Frames(1, 0.05);  // 20/s × 0.5 × 0.05 s = half the way
    EXPECT_NEAR(movement->GetTransform().Position().x, 1.5f, 1e-4f);
    EXPECT_EQ(completed, 0);
    // On paper, halving the remaining way each frame never arrives. The exact position and the
    // single completion show that the move ends itself by placing the item on the target, and that
    // later frames do not report it again.
    Frames(30, 0.05);
    EXPECT_EQ(movement->GetTransform().Position(), target.Position());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(movement->InAutoMoveMode());

    // With true the item jumps: position and completion are checked with no frame in between, so
    // both must happen inside the call.
    movement->AutoMoveToTarget(slots[1]->ItemHolderTransform(), true, 1.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(movement->GetTransform().Position(), slots[1]->ItemHolderTransform().Position());
}

}  // namespace
}  // namespace merge_test
