#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/idle/IdleTimeEventInfo.h"
#include "game/idle/SaveOfflineTimerInfo.h"
#include "game/idle/SetTimer.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveValue.h"

namespace Zelk::IdleTime {

// Keyed timers that survive the app being closed: their remaining whole seconds are saved, and after
// a restart or a return to the foreground they are shortened by the time away. The timers live under
// one object, "OfflineTimers", in the persistent scene. The automatic-merge boost keeps its lifespan
// here under "AutoMergeOfflineTimerKey".
class OfflineTimerManager {
public:
    class SaveValueOfflineTimerInfos final
        : public Save::SaveValue<std::shared_ptr<std::vector<SaveOfflineTimerInfo>>> {};
    using TimerDictionary = Serialization::Dictionary<std::string, engine::Ref<General::SetTimer>>;

    // Load-time initializer.
    static void Initialize();
    // Declares the saved timer list to the save manager; from the module's registration.
    static void DeclareManagedSaveValues();
    static void Reset();

    // Starts the timer under the key from its full duration, creating it if the key is new; a timer
    // already under the key is restarted with the new duration, and its subscribers stay.
    static General::SetTimer* CreateAndStartTimer(const std::string& timerId, float duration);
    static General::SetTimer* CreateAndStartTimer(const std::string& timerId, float duration,
                                                  float timeRemaining);
    static bool TryGetTimer(const std::string& timerId, General::SetTimer*& timer);
    static bool HasTimer(const std::string& timerId);
    // Forgets the key: the timer goes on running but is no longer saved, caught up or found.
    static void DeleteTimer(const std::string& timerId);
    // The registered timers that have time left.
    static TimerDictionary GetActiveTimers();

    // Restores the saved timers, once per run (at the first valid scene, or at the first use).
    static void InitializeTimers();
    static bool HasInitializedTimers() { return hasInitializedTimers; }
    static engine::GameObject* TimersParent() { return timersParent.Get(); }
    // Replaces the running timers with those of the save value as it now holds (after a snapshot was
    // restored or the saves wiped), so the next save writes those and not the timers of before.
    static void RebuildTimersFromSaveValue();

    // The save value's grab function: the active timers with their remaining time in whole seconds.
    static std::shared_ptr<std::vector<SaveOfflineTimerInfo>> CreateOfflineTimerInfo();

private:
    // Each stored timer is checked first: one out of range is clamped or dropped, with a message.
    static void StartStoredTimers(const std::vector<SaveOfflineTimerInfo>& stored);
    static void OnLoadedFirstValidScene();
    static void OnRecoverFromIdle(const IdleTimeEventInfo& info);
    static engine::GameObject& EnsureTimersParent();

    static inline engine::Ref<engine::GameObject> timersParent;
    static inline TimerDictionary timers;
    static inline bool hasInitializedTimers = false;
    static inline std::shared_ptr<SaveValueOfflineTimerInfos> SaveValueOfflineTimerInfosInstance;
};

}  // namespace Zelk::IdleTime
