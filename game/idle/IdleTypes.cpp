/*
 * Describes the timer, idle-time and daily-reward classes to the type registry, so that data can
 * refer to them and their members by name, and then declares the values these systems persist. The
 * work is split into three groups, run in turn by the one public function. The quoted names are
 * separate from the C++ identifiers: renaming a member in code leaves its registered name as it
 * was, while changing a string cuts off data that uses the old one.
 */
#include "idle/IdleTypes.h"

#include "idle/BaseTimer.h"
#include "idle/DailyRewardHandler.h"
#include "idle/DailyRewardManager.h"
#include "idle/DailyRewardState.h"
#include "idle/IIdleTimeListener.h"
#include "idle/IdleTimeEventInfo.h"
#include "idle/IdleTimeListenerAndBroadcaster.h"
#include "idle/IdleTimeManager.h"
#include "idle/OfflineTimerManager.h"
#include "idle/PlayerStatTimePlayed.h"
#include "idle/SaveOfflineTimerInfo.h"
#include "idle/SetTimer.h"
#include "idle/TimerDisplay.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"

namespace Zelk::IdleTime {

namespace {
// The shared timer fields and operations are listed once, on BaseTimer, and SetTimer adds its own
// duration members. TimerDisplay stands apart from both as a plain behaviour.
void RegisterTimerTypes(engine::TypeRegistry& registry) {
    using General::BaseTimer;
    using General::SetTimer;
    using General::TimerDisplay;
    // Marked abstract: it describes what timers have in common, and SetTimer below names it as its
    // base, which is why it is registered first.
    registry.Class<BaseTimer>("BaseTimer")
        .Base<engine::Behaviour>()
        .Abstract()
        .Field("description", &BaseTimer::description)
        .Field("useUnscaledTime", &BaseTimer::useUnscaledTime)
        .Field("timerCompleteEvent", &BaseTimer::timerCompleteEvent)
        .Field("secondsRemainingUpdatedEvent", &BaseTimer::secondsRemainingUpdatedEvent)
        .Field("timeUpdatedEvent", &BaseTimer::timeUpdatedEvent)
        .Operation("ActivateTimer", &BaseTimer::ActivateTimer)
        .Operation("SetTimeRemaining", &BaseTimer::SetTimeRemaining)
        .Operation("IncrementRemainingTime", &BaseTimer::IncrementRemainingTime)
        .Operation("SetToUseUnscaledTime", &BaseTimer::SetToUseUnscaledTime)
        .Operation("SetDeltaTimeMultiplier", &BaseTimer::SetDeltaTimeMultiplier)
        .Operation("SetIsPaused", &BaseTimer::SetIsPaused);
    // In the display class after this one, the cast on UpdateDisplay picks the overload taking an
    // int; without it the compiler could not tell which overload the address means.
    registry.Class<SetTimer>("SetTimer")
        .Base<BaseTimer>()
        .Field("timerDuration", &SetTimer::timerDuration)
        .Field("resetAndActivateOnEnable", &SetTimer::resetAndActivateOnEnable)
        .Operation("SetTimerDuration", &SetTimer::SetTimerDuration);
    // Operations are looked up by name alone, so the exact-time overload has a name of its own.
    registry.Class<TimerDisplay>("TimerDisplay")
        .Base<engine::Behaviour>()
        .Field("timeReadableUpdatedEvent", &TimerDisplay::timeReadableUpdatedEvent)
        .Operation("UpdateDisplay", static_cast<void (TimerDisplay::*)(int)>(&TimerDisplay::UpdateDisplay))
        .Operation("UpdateDisplayAccurate", &TimerDisplay::UpdateDisplayAccurate);
}

// Covers the idle event's origin, the listener interface, the broadcaster and the saved timer
// records. The broadcaster's OnRecoverFromIdle is not listed as an operation, because the idle
// manager calls it directly and not by name.
void RegisterIdleTimeTypes(engine::TypeRegistry& registry) {
    registry.Enum<IdleTriggerOrigin>("IdleTriggerOrigin", {{"AppStart", IdleTriggerOrigin::AppStart},
                                                           {"AppResume", IdleTriggerOrigin::AppResume}});
    // The merge board, registered earlier, may have named it already for its timed spawner.
    if (!registry.Find<IIdleTimeListener>()) registry.Interface<IIdleTimeListener>("IIdleTimeListener");
    registry.Class<IdleTimeListenerAndBroadcaster>("IdleTimeListenerAndBroadcaster")
        .Base<engine::Behaviour>()
        .Field("idleProcessThreshold", &IdleTimeListenerAndBroadcaster::idleProcessThreshold)
        .Field("recoverIdleSecondsEvent", &IdleTimeListenerAndBroadcaster::recoverIdleSecondsEvent)
        .Field("recoverIdleDetailedEvent", &IdleTimeListenerAndBroadcaster::recoverIdleDetailedEvent);
    // The record has no base: it is plain data, an element of the list that the save value
    // registered next holds.
    registry.Class<SaveOfflineTimerInfo>("SaveOfflineTimerInfo")
        .Field("timerKey", &SaveOfflineTimerInfo::timerKey)
        .Field("duration", &SaveOfflineTimerInfo::duration)
        .Field("timeRemaining", &SaveOfflineTimerInfo::timeRemaining);
    registry.Class<OfflineTimerManager::SaveValueOfflineTimerInfos>("SaveValueOfflineTimerInfos")
        .Base<Save::SaveValue<>>();
}

// Same pattern as the offline timers: first the plain record, then the save value that carries
// such records, then the scene component with its hooks.
void RegisterDailyRewardTypes(engine::TypeRegistry& registry) {
    using namespace DailyReward;
    registry.Class<DailyRewardState>("DailyRewardState")
        .Field("collectStreak", &DailyRewardState::collectStreak)
        .Field("nextClaimDate", &DailyRewardState::nextClaimDate);
    registry.Class<DailyRewardManager::SaveValueDailyRewardStates>("SaveValueDailyRewardStates")
        .Base<Save::SaveValue<>>();
    // Only the two operations at the end can be reached by name; a further method that a hook
    // should call has to be added here too.
    registry.Class<DailyRewardHandler>("DailyRewardHandler")
        .Base<engine::Behaviour>()
        .Field("saveKey", &DailyRewardHandler::saveKey)
        .Field("useDebugOneMinuteMode", &DailyRewardHandler::useDebugOneMinuteMode)
        .Field("collectStreakValueSetEvent", &DailyRewardHandler::collectStreakValueSetEvent)
        .Field("canClaimEvent", &DailyRewardHandler::canClaimEvent)
        .Field("waitingForNextRewardEvent", &DailyRewardHandler::waitingForNextRewardEvent)
        .Field("timeUntilNextRewardUpdatedEvent", &DailyRewardHandler::timeUntilNextRewardUpdatedEvent)
        .Field("missedNextRewardEvent", &DailyRewardHandler::missedNextRewardEvent)
        .Field("claimRewardEvent", &DailyRewardHandler::claimRewardEvent)
        .Operation("OnClaimReward", &DailyRewardHandler::OnClaimReward)
        .Operation("OnArrivedAtNextDay", &DailyRewardHandler::OnArrivedAtNextDay);
}
}  // namespace

// The types are registered before the values are declared, so the record and save value classes
// are already known when the save manager hears of them.
void RegisterIdleTypes(engine::TypeRegistry& registry) {
    RegisterTimerTypes(registry);
    RegisterIdleTimeTypes(registry);
    RegisterDailyRewardTypes(registry);
    // The persisted values, in the order of the save manager's sweep.
    PlayerStats::PlayerStatTimePlayed::DeclareManagedSaveValues();
    // The declarations follow the sweep order, so moving one of these lines moves its value in the
    // sweep: time played, idle date, offline timers, daily rewards.
    IdleTimeManager::DeclareManagedSaveValues();
    OfflineTimerManager::DeclareManagedSaveValues();
    DailyReward::DailyRewardManager::DeclareManagedSaveValues();
}

}  // namespace Zelk::IdleTime
