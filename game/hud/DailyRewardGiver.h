#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/hud/DailyRewardTable.h"
#include "game/idle/DailyRewardClaimInfo.h"

namespace engine {
class Text;
}
namespace Zelk::IdleTime::DailyReward {
class DailyRewardHandler;
}

// What a daily reward gives: wired to its handler's claim hook, it puts the claimed day's items on
// the board the way collected items arrive (waiting for a slot while the board is full), and keeps a
// line of text saying what the next claim gives, or, after a claim, what arrived.
class DailyRewardGiver : public engine::Behaviour {
public:
    engine::Ref<Zelk::IdleTime::DailyReward::DailyRewardHandler> handler;
    std::shared_ptr<DailyRewardTable> rewardTable;
    engine::Ref<engine::Text> rewardText;
    engine::Hook<> rewardGivenEvent;  // the claimed items are on the board or waiting for it

    // From the handler's claimRewardEvent.
    void GiveReward(Zelk::IdleTime::DailyReward::DailyRewardClaimInfo info);
    // What the next claim gives, from the handler's streak now.
    const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& NextReward() const;
    // "Wood L1 x2, Stone L2": each type and readable level with its count, in table order.
    static std::string Describe(const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& items);

protected:
    void OnUpdate() override;

private:
    void ShowText(const std::string& text);

    std::vector<std::shared_ptr<Merge::MergeItemInfo>> arrived;
    int arrivedStreak = 0;
};
