#pragma once

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Zelk::General {

// A countdown counted once per frame. Listeners hear the whole-second value whenever it changes and
// the moment it reaches zero; the exact remaining time goes to a designer hook every counted frame.
// It only counts while the app is in the foreground: the frame in which the app regains focus counts
// as no time, and time spent away is caught up by the offline timers instead.
class BaseTimer : public engine::Behaviour {
public:
    using IntEvent = engine::Hook<int>;
    using DoubleEvent = engine::Hook<double>;

    std::string description;  // free label; offline timers keep their key here
    engine::CallbackList<> TimerCompleteAction;
    engine::CallbackList<int> SecondsRemainingUpdatedAction;
    bool useUnscaledTime = false;  // count real frame time, whatever the global time scale
    engine::Hook<> timerCompleteEvent;
    IntEvent secondsRemainingUpdatedEvent;
    DoubleEvent timeUpdatedEvent;

    // Activating a new or finished timer restarts it from its full duration and tells the exact and
    // the whole-second value at once; activating a running one lets it go on with what it has left.
    // Deactivating clears the remaining time without telling anyone it completed.
    void ActivateTimer(bool activate);
    // Nothing is told; a time at or below zero completes on the next counted frame.
    void SetTimeRemaining(double seconds);
    // For a periodic timer, from its completion: the next period starts from the full duration less
    // the time the last frame ran past the end of this one, so the periods keep their pace at any
    // frame rate. An overshoot of a whole period or more completes on the next counted frame.
    void RestartKeepingOvershoot();
    // Seconds the frame that completed the timer ran past its end; 0 before any completion.
    double Overshoot() const { return overshoot; }
    // Only while active, paused or not. Negative values shorten the timer and may complete it here.
    void IncrementRemainingTime(float increment);
    void SetToUseUnscaledTime(bool value) { useUnscaledTime = value; }

    const std::string& Description() const { return description; }
    void SetDescription(std::string value) { description = std::move(value); }
    float DeltaTimeMultiplier() const { return deltaTimeMultiplier; }
    void SetDeltaTimeMultiplier(float value) { deltaTimeMultiplier = value; }
    bool IsPaused() const { return isPaused; }
    void SetIsPaused(bool value) { isPaused = value; }

    double TimeRemaining() const { return timeRemaining; }
    bool TimerIsActive() const { return timerIsActive; }
    // The remaining time rounded up: 0.2 s reads 1, and only 0 reads 0.
    int SecondsRemaining() const;
    // The elapsed part of the duration, 0 at the start and 1 at the end; 0 for a duration of 0.
    float CompleteFraction() const;
    bool IsComplete() const { return timeRemaining == 0.0; }

    // The full duration in seconds.
    virtual float GetTimerDuration() const = 0;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override;

private:
    void BroadcastSecondsRemaining();
    void CheckComplete();

    int lastBroadcastSecondsRemainingValue = 0;
    double timeRemaining = 0.0;  // seconds; briefly negative inside a frame that overshoots
    double overshoot = 0.0;      // seconds past the end at the last completion
    bool timerIsActive = false;
    bool hasActivateBeenCalled = false;
    float deltaTimeMultiplier = 1.0f;
    bool isAppResumingFromBackground = false;
    bool isPaused = false;
};

}  // namespace Zelk::General
