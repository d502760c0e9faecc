/*
 * Describes the timer, idle-time and daily-reward classes to the engine's type registry, then
 * hooks their managers into saving and resetting. RegisterIdleTypes is the one entry point; it
 * runs the three helpers above it, declares the saved values and hands over the managers' Reset
 * functions. In a registration the string is the name that lookups use and the member pointer is
 * where it leads. Renaming a C++ member therefore leaves the outside name intact, while changing a
 * string breaks whatever still asks for the old one.
 */
#include "game/idle/IdleTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/idle/BaseTimer.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/idle/DailyRewardManager.h"
#include "game/idle/DailyRewardState.h"
#include "game/idle/IIdleTimeListener.h"
#include "game/idle/IdleTimeEventInfo.h"
#include "game/idle/IdleTimeListenerAndBroadcaster.h"
#include "game/idle/IdleTimeManager.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/PlayerStatTimePlayed.h"
#include "game/idle/SaveOfflineTimerInfo.h"
#include "game/idle/SetTimer.h"
#include "game/idle/TimerDisplay.h"

namespace Zelk::IdleTime {

namespace {
// BaseTimer goes in ahead of SetTimer, which names it as its base. What timers have in common is
// described once, on BaseTimer, so SetTimer adds just its own members.
void RegisterTimerTypes(engine::TypeRegistry& registry) {
    using General::BaseTimer;
    using General::SetTimer;
    using General::TimerDisplay;
    // Marked abstract because a bare BaseTimer has no duration of its own; SetTimer supplies one
    // by overriding GetTimerDuration.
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
    // SetTimerDuration changes the stored length and not the running countdown. A caller by name
    // that wants both has to use the inherited SetTimeRemaining as well.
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

// The interface is the one type here that may already be known, so it is looked up first; the
// others are registered without a check.
void RegisterIdleTimeTypes(engine::TypeRegistry& registry) {
    // The strings repeat the enumerator names by hand, so a new origin needs its own pair here
    // before it can be found by name.
    registry.Enum<IdleTriggerOrigin>("IdleTriggerOrigin", {{"AppStart", IdleTriggerOrigin::AppStart},
                                                           {"AppResume", IdleTriggerOrigin::AppResume}});
    // The merge board, registered earlier, may have named it already for its timed spawner.
    if (!registry.Find<IIdleTimeListener>()) registry.Interface<IIdleTimeListener>("IIdleTimeListener");
    // A listener's threshold and its two events are exposed as fields, with no operations: this
    // class is set up by name but not called by name.
    registry.Class<IdleTimeListenerAndBroadcaster>("IdleTimeListenerAndBroadcaster")
        .Base<engine::Behaviour>()
        .Field("idleProcessThreshold", &IdleTimeListenerAndBroadcaster::idleProcessThreshold)
        .Field("recoverIdleSecondsEvent", &IdleTimeListenerAndBroadcaster::recoverIdleSecondsEvent)
        .Field("recoverIdleDetailedEvent", &IdleTimeListenerAndBroadcaster::recoverIdleDetailedEvent);
    // These are the three members that make up a timer record. A member added to the class must be
    // added here too, or the registry will not know it.
    registry.Class<SaveOfflineTimerInfo>("SaveOfflineTimerInfo")
        .Field("timerKey", &SaveOfflineTimerInfo::timerKey)
        .Field("duration", &SaveOfflineTimerInfo::duration)
        .Field("timeRemaining", &SaveOfflineTimerInfo::timeRemaining);
    // The base named here is the plain SaveValue<>, not the SaveValue of a timer list that the
    // class directly derives from. OfflineTimerManager also creates its instance through
    // SaveValue<>.
    registry.Class<OfflineTimerManager::SaveValueOfflineTimerInfos>("SaveValueOfflineTimerInfos")
        .Base<Save::SaveValue<>>();
}

// Follows the same pattern as the offline timers: the record first, then the save value that holds
// such records, then the component that works with them.
void RegisterDailyRewardTypes(engine::TypeRegistry& registry) {
    using namespace DailyReward;
    registry.Class<DailyRewardState>("DailyRewardState")
        .Field("collectStreak", &DailyRewardState::collectStreak)
        .Field("nextClaimDate", &DailyRewardState::nextClaimDate);
    registry.Class<DailyRewardManager::SaveValueDailyRewardStates>("SaveValueDailyRewardStates")
        .Base<Save::SaveValue<>>();
    // Events are registered as fields and the two handlers as operations, so a timer's completion
    // event, for example, can be wired to OnArrivedAtNextDay by name.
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

// Types come first, then save declarations, then resets. The declarations give the save manager
// the addresses of static fields, so they have to be made before it loads if it is to fill those
// fields.
void RegisterIdleTypes(engine::TypeRegistry& registry) {
    RegisterTimerTypes(registry);
    RegisterIdleTimeTypes(registry);
    RegisterDailyRewardTypes(registry);
    // The persisted values, in the order of the save manager's sweep.
    PlayerStats::PlayerStatTimePlayed::DeclareManagedSaveValues();
    IdleTimeManager::DeclareManagedSaveValues();
    OfflineTimerManager::DeclareManagedSaveValues();
    DailyReward::DailyRewardManager::DeclareManagedSaveValues();

    // The managers' state goes back to its start-up state with the other static managers'.
    engine::StaticResets::Register("Zelk::IdleTime::OfflineTimerManager", &OfflineTimerManager::Reset);
    // Registering passes the function's address and resets nothing now. The text is the fully
    // qualified class name, including the nested DailyReward namespace.
    engine::StaticResets::Register("Zelk::IdleTime::DailyReward::DailyRewardManager",
                                   &DailyReward::DailyRewardManager::Reset);
    engine::StaticResets::Register("Zelk::IdleTime::IdleTimeManager", &IdleTimeManager::Reset);
    // This class lives in Zelk::PlayerStats and not in Zelk::IdleTime, hence the different prefix.
    engine::StaticResets::Register("Zelk::PlayerStats::PlayerStatTimePlayed",
                                   &PlayerStats::PlayerStatTimePlayed::Reset);
}

}  // namespace Zelk::IdleTime
