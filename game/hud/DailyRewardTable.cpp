/*
 * Looks up the items for a daily streak and, on loading, strips the entries that the item data
 * can't back. ForStreak relies on that pass and checks no items itself, so a day whose entries
 * were all removed gives an empty list.
 */
#include "game/hud/DailyRewardTable.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/data/BaseDataAsset.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceItems.h"

const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& DailyRewardTable::ForStreak(int streak) const {
    static const std::vector<std::shared_ptr<Merge::MergeItemInfo>> nothing;
    if (streak < 1 || days.empty()) return nothing;
    // Streaks start at 1 and the days at index 0. With 7 days, streak 3 reads days[2], and streak
    // 10 gives min(9, 6), so days[6] again.
    const auto last = static_cast<int>(days.size()) - 1;
    return days[static_cast<std::size_t>(std::min(streak - 1, last))].items;
}

void DailyRewardTable::OnLoaded() {
    const std::string file = Zelk::Data::DataFileName(*this);
    for (std::size_t d = 0; d < days.size(); ++d) {
        auto& items = days[d].items;
        // The index i counts places as written in the file, while at follows the shrinking list.
        // If the second of three items is erased, the third is checked with at 1 but reported as
        // items[2].
        for (std::size_t i = 0, at = 0; at < items.size(); ++i) {
            const auto& item = items[at];
            std::string fault;
            if (!item) {
                fault = "no item here";
            } else if (item->Level() < 0) {
                fault = fmt::format("{} is below 0", item->Level());
            } else {
                try {
                    const int maxLevel = Zelk::Data::DataAccessor::GetData<::Data::DataAssetResourceItems>(
                                             std::string(ToString(item->Type())))
                                             ->MaxLevel();
                    if (item->Level() > maxLevel)
                        fault = fmt::format("{} is beyond the {} data's levels 0 to {}", item->Level(),
                                            ToString(item->Type()), maxLevel);
                } catch (const std::exception& error) {
                    fault = fmt::format("no data for {}: {}", ToString(item->Type()), error.what());
                }
            }
            if (fault.empty()) {
                ++at;
                continue;
            }
            engine::Log::Error("{}: days[{}].items[{}].level: {}; the item is left out", file, d, i, fault);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}
