#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/idle/SetTimer.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// A boost: while it lasts, the board merges its first mergeable pair every tick. The lifespan is an
// offline timer, so it survives closing the app; the time away makes no merges, it only shortens it.
class AutoMerger : public MergeboardBehaviour {
public:
    using IntEvent = engine::Hook<int>;

    static constexpr const char* AutoMergeOfflineTimerKey = "AutoMergeOfflineTimerKey";

    // A boost is running.
    static bool IsAutoMerging() { return isAutoMerging; }
    static void Reset();

    // Starts a boost, or refreshes a running one: that one keeps its remaining time and takes the new
    // duration at its next start. 0 or less asks for defaultDurationInSeconds. Does nothing while the
    // object is inactive.
    void EnableAutoMerge(int durationInSeconds);

    engine::Ref<Zelk::General::SetTimer> lifespanTimer;   // in the persistent scene, shared by runs
    engine::Ref<Zelk::General::SetTimer> frequencyTimer;  // ours, in the board's scene
    // Tuning fields.
    float autoMergeFrequency = 1.0f;    // seconds between ticks
    int defaultDurationInSeconds = 60;  // seconds
    engine::Hook<> activatedEvent;
    engine::Hook<> deactivatedEvent;
    IntEvent lifespanTimerUpdatedEvent;  // the boost's remaining whole seconds

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    void SubscribeToLifespanTimer();
    void OnLifespanComplete();
    void OnLifespanSecondsUpdated(int seconds);
    void OnTick();

    engine::CallbackToken lifespanCompleteToken = 0;
    engine::CallbackToken lifespanSecondsToken = 0;
    engine::CallbackToken tickToken = 0;

    static inline bool isAutoMerging = false;
};

}  // namespace Merge
