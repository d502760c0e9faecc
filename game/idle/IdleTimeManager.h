#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/platform/TrustedClock.h"
#include "game/idle/IdleTimeEventInfo.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SerializableDateTime.h"

namespace Zelk::IdleTime {

// Measures the time the player was away and tells everyone who cares: the idle broadcasters and the
// IIdleTimeListener components of the active and persistent scenes, then RecoverFromIdleAction (where
// the offline timers catch up). It records when the player left on every save and on every focus
// loss, and measures on app start (one frame after the first valid scene) and on every return of
// focus. All times come from the trusted clock.
class IdleTimeManager {
public:
    static inline engine::CallbackList<IdleTimeEventInfo> RecoverFromIdleAction;

    // Load-time initializer.
    static void Initialize();
    // Declares the saved time of the last save to the save manager; from the module's registration.
    static void DeclareManagedSaveValues();
    static void Reset();

private:
    static void OnLoadedFirstValidScene();
    static void OnStartUp();
    static void OnPreSave();
    static void OnApplicationFocus(bool hasFocus);
    static void OnRecoverFromIdle(IdleTriggerOrigin origin, const engine::LocalDateTime& idleStarted);
    static void OnRecoverFromIdle(IdleTriggerOrigin origin,
                                  const Serialization::SerializableDateTime& idleStarted);
    static void Broadcast(IdleTriggerOrigin origin, std::int64_t secondsAway);
    static Save::SaveValueDateTime* IdleDateTime();

    // The trusted clock's time at the last save, to the whole second; saved on every change.
    static inline std::shared_ptr<Save::SaveValueDateTime> SavedIdleDateTime;
    static inline engine::LocalDateTime pausedTime{};  // the last focus loss of this run
    static inline bool hasSetPausedTimeThisSession = false;
};

}  // namespace Zelk::IdleTime
