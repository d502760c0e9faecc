/*
 * Keeps countdown timers under string keys, saves the unfinished ones and starts them again from
 * the save. InitializeTimers fetches the save value, installs CreateOfflineTimerInfo as its grab
 * function and passes the stored records through Runnable to CreateAndStartTimer. When the app
 * returns from idle, OnRecoverFromIdle takes the time away off the registered timers. The state is
 * static, and hasInitializedTimers makes sure the saved timers are restored before new ones are
 * added. The map holds references that can go empty, so lookups test what Get returns.
 */
#include "game/idle/OfflineTimerManager.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"

#include "game/idle/IdleTimeManager.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"

namespace Zelk::IdleTime {

namespace {
constexpr const char* TimerInfosSaveKey = "OfflineTimerManagerTimerInfos";
constexpr const char* TimersParentName = "OfflineTimers";
}  // namespace

namespace {

// A stored timer as it may be run: a duration that is no positive number cannot be, and a remaining
// time outside 0 to the duration is clamped (the save rounds it up to the whole second, so a remaining
// within a second above the duration is the saved form, not a fault). Each fix names the timer.
std::optional<SaveOfflineTimerInfo> Runnable(const SaveOfflineTimerInfo& record) {
    const double duration = record.Duration();
    if (!std::isfinite(duration) || duration <= 0.0) {
        engine::Log::Error(
            "{}: the timer '{}' has the duration {} s, which is no positive number; it is dropped",
            TimerInfosSaveKey, record.TimerKey(), duration);
        return std::nullopt;
    }
    const double remaining = record.TimeRemaining();
    double clamped = remaining;
    // With a duration of 2.5 s, a saved 3 passes unchanged because ceil(2.5) is 3, while 4 becomes
    // 2.5. NaN and both infinities also take this branch and give the full duration.
    if (!std::isfinite(remaining) || remaining > std::ceil(duration))
        clamped = duration;
    else if (remaining < 0.0)
        clamped = 0.0;
    // NaN differs from everything, so a remaining time of NaN is reported here too.
    if (clamped != remaining)
        engine::Log::Error(
            "{}: the timer '{}' has {} s remaining, outside 0 to its duration of {} s; clamped to {} s",
            TimerInfosSaveKey, record.TimerKey(), remaining, duration, clamped);
    return SaveOfflineTimerInfo(record.TimerKey(), record.Duration(), clamped);
}

}  // namespace

// If two records share a key, the second finds the timer of the first and restarts it, so the last
// record wins.
void OfflineTimerManager::StartStoredTimers(const std::vector<SaveOfflineTimerInfo>& stored) {
    for (const auto& each : stored)
        if (const auto record = Runnable(each))
            CreateAndStartTimer(record->TimerKey(), record->Duration(),
                                static_cast<float>(record->TimeRemaining()));
}

void OfflineTimerManager::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&OfflineTimerManager::OnLoadedFirstValidScene);
    IdleTimeManager::RecoverFromIdleAction.Add(&OfflineTimerManager::OnRecoverFromIdle);
}

void OfflineTimerManager::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<OfflineTimerManager>("OfflineTimerManager",
                                                    Save::SaveCategoryAttribute{"Idle Time"})
        .Static("SaveValueOfflineTimerInfosInstance", &SaveValueOfflineTimerInfosInstance,
                {TimerInfosSaveKey, false});
}

// Lets go of the parent, the timers and the save value without destroying any objects. With the
// flag cleared, the next use goes through InitializeTimers again.
void OfflineTimerManager::Reset() {
    timersParent = nullptr;
    timers.clear();
    hasInitializedTimers = false;
    SaveValueOfflineTimerInfosInstance.reset();
}

void OfflineTimerManager::OnLoadedFirstValidScene() {
    if (!hasInitializedTimers) InitializeTimers();
}

void OfflineTimerManager::InitializeTimers() {
    // The managed value when the save manager made one, with the stored list already loaded.
    SaveValueOfflineTimerInfosInstance =
        Save::SaveValue<>::CreateInstance<SaveValueOfflineTimerInfos>(TimerInfosSaveKey);
    // Must be set before the stored timers are started: CreateAndStartTimer calls InitializeTimers
    // while the flag is false, and the two would call each other without end.
    hasInitializedTimers = true;
    EnsureTimersParent();
    auto* saved = SaveValueOfflineTimerInfosInstance.get();
    // Without a save value timers still run, but nothing is restored; the flag stays set, so this
    // is not tried again.
    if (!saved) return;
    saved->SetGrabSaveValueFunction(&CreateOfflineTimerInfo);
    // A null list is replaced by an empty one, so that the dereference below has something to
    // read.
    if (!saved->Value()) saved->SetValue(std::make_shared<std::vector<SaveOfflineTimerInfo>>());
    const std::vector<SaveOfflineTimerInfo> stored = *saved->Value();
    StartStoredTimers(stored);
}

void OfflineTimerManager::RebuildTimersFromSaveValue() {
    // Nothing is running yet in this case, and InitializeTimers reads the save value as it stands,
    // so there is nothing to replace.
    if (!hasInitializedTimers) {
        InitializeTimers();
        return;
    }
    // The map is emptied before the stored records are started, so no old timer is found under its
    // key and each record that passes the check gets a new object. Callbacks subscribed to the old
    // timers are not carried over.
    const TimerDictionary running = timers;
    timers.clear();
    for (const auto& [key, handle] : running) {
        if (auto* timer = handle.Get()) {
            timer->ActivateTimer(false);
            engine::Destroy(&timer->GetGameObject());
        }
    }
    auto* saved = SaveValueOfflineTimerInfosInstance.get();
    if (!saved || !saved->Value()) return;
    const std::vector<SaveOfflineTimerInfo> stored = *saved->Value();
    StartStoredTimers(stored);
}

engine::GameObject& OfflineTimerManager::EnsureTimersParent() {
    // The parent is made on first need, and made again if its object has gone in the meantime.
    if (auto* parent = timersParent.Get()) return *parent;
    auto* parent = engine::GameObject::Create(TimersParentName);
    engine::KeepAcrossSceneLoads(parent);
    timersParent = parent;
    return *parent;
}

General::SetTimer* OfflineTimerManager::CreateAndStartTimer(const std::string& timerId, float duration) {
    return CreateAndStartTimer(timerId, duration, duration);
}

General::SetTimer* OfflineTimerManager::CreateAndStartTimer(const std::string& timerId, float duration,
                                                            float timeRemaining) {
    // Saved timers have to be in place first. Otherwise a later restore would find the new timer
    // under the same key and set it back to the saved duration and remaining time.
    if (!hasInitializedTimers) InitializeTimers();
    General::SetTimer* timer = nullptr;
    // A known timer is stopped while its values change and then reused, which is what keeps its
    // subscribers.
    if (TryGetTimer(timerId, timer)) {
        timer->ActivateTimer(false);
    } else {
        timer = General::SetTimer::CreateTimerInScene(timerId, true, true);
        timer->GetTransform().SetParent(&EnsureTimersParent().GetTransform());
        timers[timerId] = timer;
    }
    timer->SetTimerDuration(duration);
    timer->ActivateTimer(true);
    // Setting the duration leaves the remaining time alone, so it is set separately, and after
    // activation so that the caller's value is the last one written. A restored timer may get a
    // duration of 60 and 12 remaining.
    timer->SetTimeRemaining(timeRemaining);
    timer->SetDescription(timerId);
    return timer;
}

// A key whose timer object has been destroyed counts as absent; CreateAndStartTimer then puts a
// new timer in its place.
bool OfflineTimerManager::TryGetTimer(const std::string& timerId, General::SetTimer*& timer) {
    auto found = timers.find(timerId);
    timer = found != timers.end() ? found->second.Get() : nullptr;
    return timer != nullptr;
}

bool OfflineTimerManager::HasTimer(const std::string& timerId) {
    General::SetTimer* timer = nullptr;
    return TryGetTimer(timerId, timer);
}

void OfflineTimerManager::DeleteTimer(const std::string& timerId) {
    timers.erase(timerId);
}

OfflineTimerManager::TimerDictionary OfflineTimerManager::GetActiveTimers() {
    TimerDictionary active;
    for (const auto& [key, handle] : timers)
        if (auto* timer = handle.Get(); timer && !timer->IsComplete()) active[key] = handle;
    return active;
}

// Completed timers are filtered out by GetActiveTimers, so they are not started again from the
// next save. The same filter drops empty references, which is why the handle is dereferenced
// without a test.
std::shared_ptr<std::vector<SaveOfflineTimerInfo>> OfflineTimerManager::CreateOfflineTimerInfo() {
    auto infos = std::make_shared<std::vector<SaveOfflineTimerInfo>>();
    for (const auto& [key, handle] : GetActiveTimers()) {
        General::SetTimer& timer = *handle;
        infos->emplace_back(key, timer.GetTimerDuration(), static_cast<double>(timer.SecondsRemaining()));
    }
    if (SaveValueOfflineTimerInfosInstance) SaveValueOfflineTimerInfosInstance->SetValue(infos);
    return infos;
}

void OfflineTimerManager::OnRecoverFromIdle(const IdleTimeEventInfo& info) {
    // If the restore happens here, the timers just read from the save are shortened below like the
    // others.
    if (!hasInitializedTimers) InitializeTimers();
    // Completion callbacks may start or delete timers, so the walk goes over the timers as they were.
    const TimerDictionary registered = timers;
    // After 90 s away this is -90, so a timer with 300 s left goes to 210.
    const float shortenBy = -static_cast<float>(info.GetIdleTimeInfo().TimeAwayInSeconds());
    // Get is asked again at each step, because an earlier timer's callback may have destroyed this
    // one.
    for (const auto& [key, handle] : registered)
        if (auto* timer = handle.Get()) timer->IncrementRemainingTime(shortenBy);
}

}  // namespace Zelk::IdleTime
