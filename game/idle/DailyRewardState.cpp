#include "game/idle/DailyRewardState.h"

#include <algorithm>

namespace Zelk::IdleTime::DailyReward {

namespace {
// Years a clock reading holds with room to spare: it reaches about 292 years either side of 1970.
constexpr int EarliestYear = 1700;
constexpr int LatestYear = 2200;
}  // namespace

engine::LocalDateTime DailyRewardState::NextClaimDate() const {
    Serialization::SerializableDateTime copy = nextClaimDate;
    copy.year = std::clamp(copy.year, EarliestYear, LatestYear);
    return copy.DateTime();
}

}  // namespace Zelk::IdleTime::DailyReward
