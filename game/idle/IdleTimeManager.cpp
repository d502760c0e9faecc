/*
 * Turns a recorded leaving moment into one broadcast of the time away. At start-up that moment is
 * the saved date, refreshed before each save; on a return of focus it is pausedTime, held only in
 * memory. The start-up measure runs from a short timer and subscribes to saves and focus changes
 * only when it is done. Both paths meet in Broadcast, which passes one shared info to the
 * broadcasters, then the listeners, then the action.
 */
#include "game/idle/IdleTimeManager.h"

#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/idle/IIdleTimeListener.h"
#include "game/idle/IdleTimeListenerAndBroadcaster.h"
#include "game/idle/SetTimer.h"
#include "game/idle/TimeHelper.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/AppEventBroadcaster.h"

namespace Zelk::IdleTime {

namespace {
constexpr const char* IdleDateTimeSaveKey = "IdleDateTimeSaveKey";
// Seconds: short enough to end on the next counted frame, so the start-up measure runs one frame
// after the first valid scene, once every scene component has been created.
constexpr float StartUpDelay = 0.00001f;

// An edited or damaged stored date can lie centuries away; the time away saturates instead of wrapping.
int ClampToInt(std::int64_t seconds) {
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    // An int holds about 68 years of seconds, so a gap of 100 years, some 3.16 billion seconds,
    // reads as 2147483647.
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

// Runs one receiver's call. A component goes through the engine's guard under its own name; with a
// null component a std::exception is caught and logged here, so the loop in Broadcast goes on to
// the next receiver.
template <class F>
void Tell(engine::Component* component, F&& call) {
    if (component) {
        engine::Engine::Guard(*component, "OnRecoverFromIdle", call);
        return;
    }
    try {
        call();
    } catch (const std::exception& error) {
        engine::Log::Error("Exception in OnRecoverFromIdle: {}", error.what());
    }
}
}  // namespace

void IdleTimeManager::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&IdleTimeManager::OnLoadedFirstValidScene);
}

void IdleTimeManager::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<IdleTimeManager>("IdleTimeManager", Save::SaveCategoryAttribute{"Idle Time"})
        .Static("SavedIdleDateTime", &SavedIdleDateTime, {IdleDateTimeSaveKey, true});
}

void IdleTimeManager::Reset() {
    RecoverFromIdleAction.Clear();
    SavedIdleDateTime.reset();
    pausedTime = {};
    // Cleared together with pausedTime, since the flag is what says that pausedTime holds a real
    // moment.
    hasSetPausedTimeThisSession = false;
}

Save::SaveValueDateTime* IdleTimeManager::IdleDateTime() {
    // The save manager fills the field at load; without it the value is made here, saved on change.
    if (!SavedIdleDateTime) {
        SavedIdleDateTime = Save::SaveValue<>::CreateInstance<Save::SaveValueDateTime>(IdleDateTimeSaveKey);
        if (SavedIdleDateTime) SavedIdleDateTime->SetSaveOnChangeValue(true);
    }
    return SavedIdleDateTime.get();
}

void IdleTimeManager::OnLoadedFirstValidScene() {
    General::SetTimer::StartTimer(StartUpDelay, &OnStartUp);
}

void IdleTimeManager::OnStartUp() {
    auto* saved = IdleDateTime();
    // With nothing stored, as on a first run, no return is told, but the subscriptions below are
    // still made.
    if (saved && saved->Value()) {
        const Serialization::SerializableDateTime& idleStarted = *saved->Value();
        engine::Log::Info("*********** RECOVER FROM LOADING FIRST VALID SCENE: {}",
                          TimeHelper::ToText(idleStarted));
        OnRecoverFromIdle(IdleTriggerOrigin::AppStart, idleStarted);
    }
    // Must come after the measure: a save that ran OnPreSave first would overwrite the stored date
    // with the present, and the time away would read about 0.
    Save::SaveManager::PreSaveAction.Add(&IdleTimeManager::OnPreSave);
    General::AppEventBroadcaster::ApplicationFocusAction.Add(&IdleTimeManager::OnApplicationFocus);
}

// The stored moment is that of the last save, not of quitting. With a save at 10:00, a quit at
// 10:05 and a start at 11:00, the time away reads 3600 seconds.
void IdleTimeManager::OnPreSave() {
    if (auto* saved = IdleDateTime())
        saved->SetValue(std::make_shared<Serialization::SerializableDateTime>(engine::TrustedClock::Now()));
}

void IdleTimeManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        pausedTime = engine::TrustedClock::Now();
        hasSetPausedTimeThisSession = true;
        return;
    }
    // Focus gained before any recorded loss is ignored, because pausedTime would still be its
    // default value and the measured time meaningless.
    if (hasSetPausedTimeThisSession) OnRecoverFromIdle(IdleTriggerOrigin::AppResume, pausedTime);
}

void IdleTimeManager::OnRecoverFromIdle(IdleTriggerOrigin origin, const engine::LocalDateTime& idleStarted) {
    Broadcast(origin, TimeHelper::WholeSecondsBetween(idleStarted, engine::TrustedClock::Now()));
}

void IdleTimeManager::OnRecoverFromIdle(IdleTriggerOrigin origin,
                                        const Serialization::SerializableDateTime& idleStarted) {
    Broadcast(origin, TimeHelper::WholeSecondsBetween(idleStarted, engine::TrustedClock::Now()));
}

void IdleTimeManager::Broadcast(IdleTriggerOrigin origin, std::int64_t secondsAway) {
    // Not clamped at 0: a clock that moved back gives a negative time away, which lengthens timers.
    int timeAway = ClampToInt(secondsAway);
    // Built once, outside the loops, so a change made by one receiver reaches those after it: if a
    // listener resets 300 seconds away, later listeners and RecoverFromIdleAction read 0.
    IdleTimeEventInfo info(origin, IdleTimeInfo(timeAway));
    for (auto* broadcaster : SceneHelper::GetComponentsInScene<IdleTimeListenerAndBroadcaster>(true))
        Tell(broadcaster, [&] { broadcaster->OnRecoverFromIdle(info); });
    // The listener interface does not derive from Component, so the cast looks for the component
    // side of the same object; it gives null if there is none, which Tell accepts.
    for (auto* listener : SceneHelper::GetComponentsInScene<IIdleTimeListener>(true))
        Tell(dynamic_cast<engine::Component*>(listener), [&] { listener->OnRecoverFromIdle(info); });
    RecoverFromIdleAction.Invoke(info);
}

}  // namespace Zelk::IdleTime
