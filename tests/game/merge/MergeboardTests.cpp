/*
 * Runs a whole merge board, raises the merge-detected action by hand and checks what became of the
 * items, the slots and the save. A board is started from slot ids and default items and read back
 * as text: Info(0, Wood, 2) becomes "Wood 0@2", that is type, level and slot id. An instant merge
 * is finished when Invoke returns, while a gliding one needs frames to be run before its result
 * exists. The fixture's recorder notes what it hears in order, so the sequence is checked as well
 * as the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/merge/CreateMergeItemVfxManager.h"
#include "game/merge/MergeDetectedInfo.h"
#include "game/merge/MergeItemMovement.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Merge::MergeDetectedInfo;
using Merge::MergeItem;
using Merge::SlotState;
using Strings = std::vector<std::string>;

// Notes, as each item is destroyed, the state of the two slots of the merge.
struct DestroyWatch {
    Strings seen;
    // The text is built inside the destroy action, so it holds the slot states of that moment and
    // not those after the merge. The handler keeps a pointer to this watch, which therefore has to
    // outlive the items it was given.
    void Watch(MergeItem* item, Merge::MergeSlot* slot1, Merge::MergeSlot* slot2) {
        item->ItemDestroyedAction.Add([this, slot1, slot2](MergeItem* gone) {
            seen.push_back("destroyed " + BusRecorder::Describe(*gone->MergeItemInfo()) + " slots " +
                           BusRecorder::State(slot1) + "/" + BusRecorder::State(slot2));
        });
    }
};

TEST_F(MergeBoardTest, ADropMergeEmptiesTheSourceDestroysBothAndSpawnsTheNextLevelInTheTarget) {
    Start({.slotIds = Ids(3),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 2)}});
    MergeItem* a = slots[0]->OccupiedMergeItem();
    MergeItem* b = slots[2]->OccupiedMergeItem();
    DestroyWatch watch;
    watch.Watch(a, slots[0], slots[2]);
    watch.Watch(b, slots[0], slots[2]);
    // Starting the board has already spawned the default items; without clearing, their entries
    // would stand before those of the merge.
    recorder->heard.clear();
    recorder->spawned.clear();

    // The first item is the source and the second the target, so the result belongs in slot 2.
    // With false there is no glide, and all of the merge happens inside this call.
    recorder->mergeDetectedAction.Invoke(MergeDetectedInfo(a, b, false));

    // Both items see the same slot states as they go: the source was released and the target held
    // before the first of them was destroyed.
    EXPECT_EQ(watch.seen,
              (Strings{"destroyed Wood 0@0 slots Empty/Merging", "destroyed Wood 0@2 slots Empty/Merging"}));
    // The recorder comes after the spawner, so it hears of the merge once the spawn inside it is done;
    // asked during the spawn, the target slot is not yet Active.
    EXPECT_EQ(recorder->heard,
              (Strings{"spawned Wood 1@2 new slot Merging", "visuals Wood 1@2", "complete Wood 1@2"}));
    EXPECT_EQ(Board(), (Strings{"-", "-", "Wood 1@2"}));
    EXPECT_EQ(slots[2]->SlotState(), SlotState::Active);
    EXPECT_EQ(Saved(), (Strings{"Wood 1@2"}));
    // The list of active items is already down to the result here, with no frame run since the two
    // old items were destroyed.
    ASSERT_EQ(Merge::MergeItemManager::ActiveMergeItems().size(), 1u);
    EXPECT_EQ(Merge::MergeItemManager::ActiveMergeItems()[0].Get(), slots[2]->OccupiedMergeItem());
    // A further frame must not disturb the result, for instance through work put off to the end of
    // a frame.
    Frames(1);
    EXPECT_EQ(Board(), (Strings{"-", "-", "Wood 1@2"}));
}

TEST_F(MergeBoardTest, AnAutoMergeGlidesFirstWhileTheSourceIsFreeAndTheTargetIsHeld) {
    Start({.slotIds = Ids(3),
           .defaultItems = {Info(1, ResourceItemType::Wood, 0), Info(1, ResourceItemType::Wood, 2)}});
    MergeItem* a = slots[0]->OccupiedMergeItem();
    MergeItem* b = slots[2]->OccupiedMergeItem();
    // These references turn false once their item is destroyed. The plain pointers a and b cannot
    // be asked that after the merge.
    engine::Ref<MergeItem> first(a), second(b);
    recorder->heard.clear();

    recorder->mergeDetectedAction.Invoke(MergeDetectedInfo(a, b, true));
    // Nothing is announced while the glide runs, although the slot states have changed already.
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(slots[0]->SlotState(), SlotState::Empty);
    EXPECT_EQ(slots[2]->SlotState(), SlotState::Merging);
    // The source slot is still the gliding item's (it is saved there until it is gone), so a new
    // item goes to the slot no item calls its own.
    Merge::MergeSlot* free = nullptr;
    // Slot 0 comes first and its state is Empty, yet the search passes over it and gives slot 1.
    ASSERT_TRUE(Merge::MergeSlotManager::TryGetFirstUnoccupiedSlot(free));
    EXPECT_EQ(free, slots[1]);
    // With false the new item is announced as restored and not as new, which tells its entry apart
    // from the merge result below.
    spawner->SpawnNewMergeItemInFirstAvailableSlot(false);
    EXPECT_EQ(slots[0]->SlotState(), SlotState::Empty);
    EXPECT_EQ(slots[1]->SlotState(), SlotState::Active);

    // 60 frames of 0.05 s make 3 s, enough for the glide to end and the result to appear.
    Frames(60, 0.05);
    // The item spawned during the glide is heard first. The three entries of the merge follow once
    // the glide is over, in the same order as for an instant merge.
    EXPECT_EQ(recorder->heard,
              (Strings{"spawned Wood 0@1 restored slot Empty", "spawned Wood 2@2 new slot Merging",
                       "visuals Wood 2@2", "complete Wood 2@2"}));
    EXPECT_EQ(Board(), (Strings{"-", "Wood 0@1", "Wood 2@2"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(MergeBoardTest, AResultWhoseSlotWasTakenDuringTheGlideGoesToTheFirstEmptySlotOrIsDropped) {
    for (const bool fillBoard : {false, true}) {
        SCOPED_TRACE(fillBoard ? "full board" : "free slot");
        // The framework sets the fixture up once per test, so the second round has to replace it
        // by hand. The slots list still points into the old board and is emptied before Start
        // fills it again.
        TearDown();
        SetUp();
        slots.clear();
        Start({.slotIds = Ids(3),
               .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1),
                                Info(0, ResourceItemType::PurpleBerry, 2)}});
        MergeItem* c = slots[2]->OccupiedMergeItem();
        recorder->mergeDetectedAction.Invoke(
            MergeDetectedInfo(slots[0]->OccupiedMergeItem(), slots[1]->OccupiedMergeItem(), true));
        // What a drop onto the held slot does: it takes the dropped item like an Empty slot.
        slots[2]->SetToUnoccupied();
        // Slot and item point at each other, so both directions are set. With one missing, the
        // board and the item would disagree about where it lies.
        slots[1]->SetOccupiedItem(c);
        c->SetSlot(slots[1]);
        if (fillBoard) {
            // Slot 2 is the one place left, so the first call fills it and the second finds no
            // room and adds nothing.
            spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
            spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
        }
        Frames(60, 0.05);
        // The gliding item's own slot is not free while it glides, so filling the board leaves it for
        // the result, which is never dropped.
        EXPECT_EQ(Board(), fillBoard ? (Strings{"Wood 1@0", "PurpleBerry 0@1", "Wood 0@2"})
                                     : (Strings{"Wood 1@0", "PurpleBerry 0@1", "-"}));
        // A slot left Merging with no item would count as taken for good, so a slot that is not
        // Empty must hold something.
        for (auto* slot : slots) {
            if (slot->SlotState() != SlotState::Empty) {
                EXPECT_NE(slot->OccupiedMergeItem(), nullptr);
            }
        }
        // The full board saves 3 items; the other round saves 2, because slot 2 stays empty.
        EXPECT_EQ(Saved().size(), 3u - (fillBoard ? 0u : 1u));
        std::vector<int> savedSlots;
        for (const auto& info : *saveValue->Value()) savedSlots.push_back(info->SlotId());
        std::sort(savedSlots.begin(), savedSlots.end());
        // After sorting, equal slot ids are neighbours, so finding no equal pair means that each
        // slot is saved at most once.
        EXPECT_EQ(std::adjacent_find(savedSlots.begin(), savedSlots.end()), savedSlots.end())
            << "no slot saved twice";
    }
}

// The cases share one board, which works because a refused merge has to leave it exactly as it
// was.
TEST_F(MergeBoardTest, AMergeThatCannotBeMadeChangesNothing) {
    Start({.slotIds = Ids(4),
           .defaultItems = {Info(2, ResourceItemType::Wood, 0), Info(2, ResourceItemType::Wood, 1),
                            Info(0, ResourceItemType::Wood, 2), Info(0, ResourceItemType::PurpleBerry, 3)}});
    const Strings before = Board();
    struct Case {
        const char* name;
        // Positions in the slots list; the items are looked up there when the case runs.
        int item1, item2;
    };
    const Case cases[] = {
        {"both at the type's maximum", 0, 1}, {"different types", 2, 3}, {"one item twice", 2, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        recorder->mergeDetectedAction.Invoke(
            MergeDetectedInfo(slots[static_cast<std::size_t>(test.item1)]->OccupiedMergeItem(),
                              slots[static_cast<std::size_t>(test.item2)]->OccupiedMergeItem(), false));
        EXPECT_EQ(Board(), before);
        // The text in Board() does not show slot states, so a slot released or held by a refused
        // merge is caught here.
        for (auto* slot : slots) EXPECT_EQ(slot->SlotState(), SlotState::Active);
    }
}

TEST_F(MergeBoardTest, WithoutASpawnerAMergeStillLeavesNoSlotHeldForAnItemThatIsGone) {
    Start({.slotIds = Ids(2),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1)}});
    engine::Destroy(spawner);  // nobody will create the result
    // The spawner has to be gone before the merge is raised, or it could still create the result.
    Frames(1);
    recorder->mergeDetectedAction.Invoke(
        MergeDetectedInfo(slots[0]->OccupiedMergeItem(), slots[1]->OccupiedMergeItem(), false));
    // Completion is announced even though no item was made, and it still names the level 1 result
    // for slot 1.
    EXPECT_EQ(recorder->heard.back(), "complete Wood 1@1");
    for (auto* slot : slots) {
        EXPECT_EQ(slot->SlotState(), SlotState::Empty);
        EXPECT_EQ(slot->OccupiedMergeItem(), nullptr);
    }
    EXPECT_TRUE(Merge::MergeSlotManager::EmptySlotExists());
}

TEST_F(MergeBoardTest, AFeatureThatThrowsIsLoggedAndTheOthersStillHearTheAction) {
    struct Broken : Merge::MergeboardBehaviour {
        void OnTapSlot(Merge::MergeSlot*) override { throw std::runtime_error("broken feature"); }
    };
    Build({.slotIds = Ids(2)});
    // Ahead of the recorder in hierarchy order.
    auto* broken = engine::GameObject::Create("Broken", &board->GetTransform())->AddComponent<Broken>();
    broken->GetGameObject().GetTransform().SetSiblingIndex(0);
    // Lets the new component start before the tap, so that it takes part in it.
    Frames(1);
    engine::LogCapture log;
    engine::PointerEventData data;
    slots[1]->OnPointerClick(data);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken feature"));
    // One entry shows that the exception thrown ahead of the recorder neither stopped the tap nor
    // repeated it.
    EXPECT_EQ(recorder->heard, (Strings{"tap slot 1"}));
}

TEST_F(MergeBoardTest, TheSpawnEffectPlaysAtNewItemsFromItsPoolAndNeverForRestoredOnes) {
    Build({.slotIds = Ids(4), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    auto* holder = engine::GameObject::Create("Effects", &board->GetTransform());
    holder->SetActive(false);  // so the pool is filled before the manager is created
    auto* effects = holder->AddComponent<Merge::CreateMergeItemVfxManager>();
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < 2; ++i) {
        pool.push_back(engine::GameObject::Create("Effect", &holder->GetTransform()));
        effects->createItemVfxObjects.emplace_back(pool.back());
    }
    holder->SetActive(true);
    // Activating the holder creates the manager, which switches the pooled effects off until they
    // are needed.
    EXPECT_FALSE(pool[0]->ActiveSelf());
    EXPECT_FALSE(pool[1]->ActiveSelf());
    Frames(1);  // the restored item shows no effect
    EXPECT_FALSE(pool[0]->ActiveSelf());

    spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
    EXPECT_TRUE(pool[0]->ActiveSelf());
    // The restored item holds slot 0, so the first new one lands in slot 1 and its effect is moved
    // to that slot's item holder.
    EXPECT_EQ(pool[0]->GetTransform().Position(), slots[1]->ItemHolderTransform().Position());
    spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
    spawner->SpawnNewMergeItemInFirstAvailableSlot(true);  // every effect busy: nothing more is shown
    EXPECT_TRUE(pool[1]->ActiveSelf());
    EXPECT_EQ(pool[1]->GetTransform().Position(), slots[2]->ItemHolderTransform().Position());
    // The third spawn found no idle effect but still put its item in slot 3: the effects never
    // hold back the items.
    EXPECT_EQ(Board(), (Strings{"Wood 0@0", "Wood 0@1", "Wood 0@2", "Wood 0@3"}));
}

}  // namespace
}  // namespace merge_test
