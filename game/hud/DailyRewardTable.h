#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/DataObject.h"
#include "game/merge/MergeItemInfo.h"

// The items one claim of the daily reward gives.
struct DailyRewardDay {
    std::vector<std::shared_ptr<Merge::MergeItemInfo>> items;
};

// What each day of a daily reward streak gives, first day first; a streak longer than the table gets
// its last day again, so a loyal player never ends up with nothing.
class DailyRewardTable : public engine::DataObject {
public:
    std::vector<DailyRewardDay> days;

    // The items of the claim that reaches this streak (1 for the first claim); none for a streak
    // below 1 or an empty table.
    const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& ForStreak(int streak) const;

protected:
    // Leaves out, each with its place in the file, the items no board could show: a negative level
    // or one beyond the type's data, so a claim never hands the board an item it refuses.
    void OnLoaded() override;
};
