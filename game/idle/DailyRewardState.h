#pragma once

#include "engine/platform/TrustedClock.h"
#include "game/save/SerializableDateTime.h"

namespace Zelk::IdleTime::DailyReward {

// One daily reward as saved: how many claims followed each other without a missed day, and the moment
// from which the next claim may be made (to the whole second). The fields are public for the save
// form; the game reads them through the accessors.
class DailyRewardState {
public:
    int collectStreak = 0;
    Serialization::SerializableDateTime nextClaimDate;

    DailyRewardState() = default;
    DailyRewardState(const engine::LocalDateTime& nextClaimDate, int collectStreak)
        : collectStreak(collectStreak), nextClaimDate(nextClaimDate) {}

    int CollectStreak() const { return collectStreak; }
    // A stored year beyond what a clock reading can hold reads as the nearest year it can.
    engine::LocalDateTime NextClaimDate() const;
};

}  // namespace Zelk::IdleTime::DailyReward
