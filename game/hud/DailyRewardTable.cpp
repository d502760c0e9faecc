#include "game/hud/DailyRewardTable.h"

#include <algorithm>

const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& DailyRewardTable::ForStreak(int streak) const {
    static const std::vector<std::shared_ptr<Merge::MergeItemInfo>> nothing;
    if (streak < 1 || days.empty()) return nothing;
    const auto last = static_cast<int>(days.size()) - 1;
    return days[static_cast<std::size_t>(std::min(streak - 1, last))].items;
}
