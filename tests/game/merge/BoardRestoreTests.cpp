// What the board's saved list holds when the board cannot show everything it stored: more records
// than slots, records without data, and the slot an item leaves to merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/merge/MergeDetectedInfo.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace merge_test {
namespace {

using Strings = std::vector<std::string>;

Strings Sorted(Strings values) {
    std::sort(values.begin(), values.end());
    return values;
}

std::string Records(int count, int level) {
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"level": )") + std::to_string(level) +
                R"(, "type": 1, "slotId": )" + std::to_string(i) + "}";
    return text + "]";
}

TEST_F(MergeBoardTest, RecordsThatFindNoFreeSlotStaySavedUntilTakenForTheWaitingList) {
    engine::LogCapture log;
    Store(Records(5, 0));
    Start({.slotIds = Ids(3)});
    EXPECT_EQ(Board(), (Strings{"Wood 0@0", "Wood 0@1", "Wood 0@2"}));
    EXPECT_EQ(Saved().size(), 5u) << "two records beyond the slots are not dropped";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "found no free slot"));

    const auto unplaced = itemManager->TakeUnplacedRecords();
    ASSERT_EQ(unplaced.size(), 2u);
    EXPECT_EQ(BusRecorder::Describe(*unplaced[0]), "Wood 0@3");
    EXPECT_EQ(Saved().size(), 3u) << "taken records are the waiting list's now";
    EXPECT_TRUE(itemManager->TakeUnplacedRecords().empty());
}

TEST_F(MergeBoardTest, OneSlotStoredTwiceKeepsBothRecordsWhenTheBoardIsFull) {
    Store(R"([{"level": 0, "type": 1, "slotId": 0}, {"level": 1, "type": 1, "slotId": 0},
              {"level": 2, "type": 1, "slotId": 1}])");
    Start({.slotIds = Ids(2)});
    EXPECT_EQ(Board(), (Strings{"Wood 0@0", "Wood 1@1"})) << "the second of slot 0 takes the free slot";
    EXPECT_EQ(Sorted(Saved()), (Strings{"Wood 0@0", "Wood 1@1", "Wood 2@1"})) << "the last waits, saved";
}

// The first item of a pair glides into the second's slot; until it is gone its own slot is still its
// own, so a new item placed there would be saved in the same slot as the gliding one.
TEST_F(MergeBoardTest, TheSlotAnItemGlidesAwayFromToMergeIsNotFree) {
    Start({.slotIds = Ids(3),
           .defaultItems = {Info(0, ResourceItemType::Wood, 0), Info(0, ResourceItemType::Wood, 1),
                            Info(0, ResourceItemType::PurpleBerry, 2)}});
    recorder->mergeDetectedAction.Invoke(
        Merge::MergeDetectedInfo(slots[0]->OccupiedMergeItem(), slots[1]->OccupiedMergeItem(), true));
    Merge::MergeSlot* free = nullptr;
    EXPECT_FALSE(Merge::MergeSlotManager::TryGetFirstUnoccupiedSlot(free));
    spawner->SpawnNewMergeItemInFirstAvailableSlot(Info(1, ResourceItemType::PurpleBerry, 0));
    EXPECT_EQ(Merge::MergeItemManager::ActiveMergeItems().size(), 3u) << "no item joins a full board";

    Frames(120);  // the glide ends and the merge completes
    EXPECT_EQ(Board(), (Strings{"-", "Wood 1@1", "PurpleBerry 0@2"}));
    ASSERT_TRUE(Merge::MergeSlotManager::TryGetFirstUnoccupiedSlot(free));
    EXPECT_EQ(free, slots[0]);
    spawner->SpawnNewMergeItemInFirstAvailableSlot(Info(1, ResourceItemType::PurpleBerry, 0));
    EXPECT_EQ(Sorted(Saved()), (Strings{"PurpleBerry 0@2", "PurpleBerry 1@0", "Wood 1@1"}));
}

}  // namespace
}  // namespace merge_test

namespace merge_test {
namespace {

// Resources without a data store: no item can be shown, and none may be lost for it.
class NoDataBoardTest : public MergeBoardTest {
protected:
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = std::filesystem::temp_directory_path() / "merge-isle-no-data-store";
        std::filesystem::create_directories(settings.resourcesPath);
        return settings;
    }
};

TEST_F(NoDataBoardTest, ABrokenDataStoreShowsNothingAndKeepsEveryRecordAsStored) {
    engine::LogCapture log;
    Store(R"([{"level": 0, "type": 1, "slotId": 0}, {"level": 2, "type": 11, "slotId": 1}])");
    Start({.slotIds = Ids(2)});
    EXPECT_EQ(Board(), (Strings{"-", "-"}));
    EXPECT_EQ(Saved(), (Strings{"Wood 0@0", "PurpleBerry 2@1"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Keeping saved merge item Wood level 0 in slot 0"));
    saveValue->Save();
    engine::PreferenceStore::Current().Flush();
    EXPECT_EQ(engine::PreferenceStore::Current().GetString(Merge::MergeItemManager::MergeItemInfosSaveKey),
              R"([{"level":0,"type":1,"slotId":0},{"level":2,"type":11,"slotId":1}])");
}

}  // namespace
}  // namespace merge_test
