#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/idle/DailyRewardClaimInfo.h"
#include "game/idle/DailyRewardState.h"
#include "game/idle/SetTimer.h"

namespace Zelk::IdleTime::DailyReward {

// One reward the player may claim once per calendar day, with the streak of claims made on
// consecutive days. It judges from the trusted clock whether the player can claim now, must wait or
// has missed the day, tells the hooks, and counts down to the next claimable moment on a timer of its
// own. The reward itself and the claim button are designer wiring: the button calls OnClaimReward
// while claiming is allowed (after canClaimEvent).
class DailyRewardHandler : public engine::Behaviour {
public:
    using IntEvent = engine::Hook<int>;
    using DailyRewardClaimInfoEvent = engine::Hook<DailyRewardClaimInfo>;

    std::string saveKey;                  // this reward's entry in the saved dictionary
    bool useDebugOneMinuteMode = false;   // for trying it out: every day lasts one minute
    IntEvent collectStreakValueSetEvent;  // the streak, at the end of every state check
    engine::Hook<> canClaimEvent;
    engine::Hook<> waitingForNextRewardEvent;
    IntEvent timeUntilNextRewardUpdatedEvent;    // whole seconds to the next claim, as they change
    engine::Hook<> missedNextRewardEvent;        // the claim day passed unclaimed; the streak is back at 0
    DailyRewardClaimInfoEvent claimRewardEvent;  // a claim was made; told the streak it reached

    // Claims without asking whether claiming is allowed: the next claim moves to the next day and the
    // streak grows, unless the claim day has already passed unclaimed, when the streak starts again at 1.
    void OnClaimReward();
    // Tells canClaimEvent and stops the countdown.
    void OnArrivedAtNextDay();
    // Replaces the state; checks it at once when the handler has started.
    void SetRewardState(std::shared_ptr<DailyRewardState> state);

    const std::string& SaveKey() const { return saveKey; }
    // Null until the handler started or was handed its saved state.
    const std::shared_ptr<DailyRewardState>& RewardState() const { return rewardState; }
    General::SetTimer* TimerToNextDay() const { return timerToNextDay.Get(); }
    bool HasInitialized() const { return hasInitialized; }
    // Whether the last check (or OnArrivedAtNextDay) opened the claim and no claim has been made since.
    bool CanClaim() const { return claimable; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;

private:
    enum class Day { Arrived, Waiting, Missed };
    void UpdateState();
    void ResetState();
    void StartTimer();
    Day Classify(const engine::LocalDateTime& now) const;
    engine::LocalDateTime GetNextDay() const;

    engine::Ref<General::SetTimer> timerToNextDay;
    std::shared_ptr<DailyRewardState> rewardState;
    bool hasInitialized = false;
    bool claimable = false;
};

}  // namespace Zelk::IdleTime::DailyReward
