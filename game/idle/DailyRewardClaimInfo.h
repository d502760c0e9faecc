#pragma once

namespace Zelk::IdleTime::DailyReward {

// What a claim hook is told: the streak the claim reached.
class DailyRewardClaimInfo {
public:
    explicit DailyRewardClaimInfo(int rewardStreak) : rewardStreak(rewardStreak) {}
    int RewardStreak() const { return rewardStreak; }

private:
    int rewardStreak;
};

}  // namespace Zelk::IdleTime::DailyReward
