#include "game/idle/DailyRewardHandler.h"

#include "engine/core/GameObject.h"
#include "engine/platform/TrustedClock.h"
#include "game/idle/TimeHelper.h"

namespace Zelk::IdleTime::DailyReward {

namespace {
// One-minute mode counts whole seconds from now to the claim moment: the claim is open from the last
// second before that moment to the end of its minute, and missed from the next minute on.
constexpr std::int64_t LastArrivedSecond = -59;
}  // namespace

void DailyRewardHandler::OnCreate() {
    auto* timer = GetGameObject().AddComponent<General::SetTimer>();
    // Calendar time: a paused game (time scale 0) does not hold back tomorrow.
    timer->useUnscaledTime = true;
    timer->TimerCompleteAction.Add(this, [this] { UpdateState(); });
    timer->SecondsRemainingUpdatedAction.Add(
        this, [this](int seconds) { timeUntilNextRewardUpdatedEvent.Invoke(seconds); });
    timerToNextDay = timer;
}

void DailyRewardHandler::OnStart() {
    if (!rewardState) ResetState();
    hasInitialized = true;
    UpdateState();
}

void DailyRewardHandler::OnPause(bool paused) {
    if (!paused && hasInitialized) UpdateState();
}

void DailyRewardHandler::OnClaimReward() {
    int streak = rewardState ? rewardState->CollectStreak() : 0;
    // The claim day may have passed since the last check (the game stayed open over midnight): that
    // day was missed, so this claim starts a new streak rather than extending the old one.
    if (rewardState && Classify(engine::TrustedClock::Now()) == Day::Missed) streak = 0;
    rewardState = std::make_shared<DailyRewardState>(GetNextDay(), streak + 1);
    claimable = false;
    claimRewardEvent.Invoke(DailyRewardClaimInfo(streak + 1));
    UpdateState();
}

void DailyRewardHandler::OnArrivedAtNextDay() {
    claimable = true;
    canClaimEvent.Invoke();
    if (auto* timer = timerToNextDay.Get()) timer->ActivateTimer(false);
}

void DailyRewardHandler::SetRewardState(std::shared_ptr<DailyRewardState> state) {
    rewardState = std::move(state);
    if (hasInitialized) UpdateState();
}

engine::LocalDateTime DailyRewardHandler::GetNextDay() const {
    auto now = engine::TrustedClock::Now();
    if (useDebugOneMinuteMode)
        return engine::LocalDateTime::FromLocal(now.year, now.month, now.day, now.hour, now.minute + 1, 0);
    return engine::LocalDateTime::FromLocal(now.year, now.month, now.day + 1);
}

DailyRewardHandler::Day DailyRewardHandler::Classify(const engine::LocalDateTime& now) const {
    const auto& next = rewardState->nextClaimDate;
    if (useDebugOneMinuteMode) {
        std::int64_t seconds = TimeHelper::WholeSecondsBetween(now, next);
        if (seconds >= 1) return Day::Waiting;
        return seconds >= LastArrivedSecond ? Day::Arrived : Day::Missed;
    }
    std::int64_t days = TimeHelper::DaysBetweenDates(now, next);
    if (days >= 1) return Day::Waiting;
    return days == 0 ? Day::Arrived : Day::Missed;
}

void DailyRewardHandler::UpdateState() {
    if (!rewardState) ResetState();
    switch (Classify(engine::TrustedClock::Now())) {
        case Day::Arrived:
            OnArrivedAtNextDay();
            break;
        case Day::Waiting:
            claimable = false;
            waitingForNextRewardEvent.Invoke();
            StartTimer();
            break;
        case Day::Missed:
            claimable = false;
            missedNextRewardEvent.Invoke();
            ResetState();
            StartTimer();
            break;
    }
    collectStreakValueSetEvent.Invoke(rewardState->CollectStreak());
}

void DailyRewardHandler::ResetState() {
    rewardState = std::make_shared<DailyRewardState>(GetNextDay(), 0);
    UpdateState();
}

void DailyRewardHandler::StartTimer() {
    auto* timer = timerToNextDay.Get();
    if (!timer) return;
    auto seconds = static_cast<float>(
        TimeHelper::SecondsBetween(engine::TrustedClock::Now(), rewardState->nextClaimDate));
    timer->SetTimerDuration(seconds);
    timer->ActivateTimer(true);
    // A countdown that went on counting while the app was away would show the time left when it left;
    // the clock says what is really left.
    timer->SetTimeRemaining(seconds);
}

}  // namespace Zelk::IdleTime::DailyReward
