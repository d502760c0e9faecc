/*
 * Counts down from GetTimerDuration() to zero and announces the time left, each new whole second
 * and the end. timeRemaining is the one clock; the fraction and the whole seconds are derived from
 * it. A timer that ends switches itself off and keeps the time it ran past zero, which
 * RestartKeepingOvershoot takes off the next run.
 */
#include "game/idle/BaseTimer.h"

#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace Zelk::General {

namespace {
// Ceiling as an int; values beyond the int range stick at its ends instead of overflowing.
int CeilToInt(double seconds) {
    double up = std::ceil(seconds);
    // The negated comparison also catches NaN, which must not reach the cast.
    if (!(up > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (up >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(up);
}
}  // namespace

int BaseTimer::SecondsRemaining() const {
    return CeilToInt(timeRemaining);
}

float BaseTimer::CompleteFraction() const {
    // The range runs backwards: with 10 seconds in all and 4 left, the result is 0.6.
    return engine::InverseLerp(GetTimerDuration(), 0.0f, static_cast<float>(timeRemaining));
}

void BaseTimer::ActivateTimer(bool activate) {
    hasActivateBeenCalled = true;
    timerIsActive = activate;
    if (!activate) {
        timeRemaining = 0.0;
        return;
    }
    // Only a timer with practically nothing left is refilled; one set to 4 of 10 seconds
    // beforehand resumes at 4.
    if (engine::Approximately(CompleteFraction(), 1.0f)) {
        timeRemaining = GetTimerDuration();
        timeUpdatedEvent.Invoke(timeRemaining);
        BroadcastSecondsRemaining();
    }
}

void BaseTimer::SetTimeRemaining(double seconds) {
    timeRemaining = seconds;
}

void BaseTimer::RestartKeepingOvershoot() {
    hasActivateBeenCalled = true;
    timerIsActive = true;
    // Ending 0.3 late on a 10 second timer starts the next run at 9.7, so repeated runs do not
    // drift.
    timeRemaining = static_cast<double>(GetTimerDuration()) - overshoot;
    overshoot = 0.0;
    timeUpdatedEvent.Invoke(timeRemaining);
    BroadcastSecondsRemaining();
}

void BaseTimer::IncrementRemainingTime(float increment) {
    if (!timerIsActive) return;
    timeRemaining += increment;
    CheckComplete();
}

void BaseTimer::OnCreate() {
    // An object created inactive may have been activated by code before this runs; keep that.
    if (hasActivateBeenCalled) return;
    timerIsActive = false;
    timeRemaining = 0.0;
    hasActivateBeenCalled = true;
}

void BaseTimer::OnUpdate() {
    if (!timerIsActive || isPaused) return;
    float elapsed = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (isAppResumingFromBackground) {
        // The frame that brings the app back may span the whole time away.
        isAppResumingFromBackground = false;
        elapsed = 0.0f;
    }
    timeRemaining -= elapsed * deltaTimeMultiplier;
    timeUpdatedEvent.Invoke(timeRemaining);
    // Rounding up means 2.1 still counts as 3; listeners hear 2 once the time is down to 2.0.
    if (CeilToInt(timeRemaining) != lastBroadcastSecondsRemainingValue) BroadcastSecondsRemaining();
    CheckComplete();
}

void BaseTimer::OnFocus(bool hasFocus) {
    if (hasFocus) isAppResumingFromBackground = true;
}

void BaseTimer::BroadcastSecondsRemaining() {
    int seconds = SecondsRemaining();
    SecondsRemainingUpdatedAction.Invoke(seconds);
    secondsRemainingUpdatedEvent.Invoke(seconds);
    lastBroadcastSecondsRemainingValue = seconds;
}

void BaseTimer::CheckComplete() {
    if (timeRemaining > 0.0) return;
    // The state is settled before the hooks fire, so a listener can restart the timer from inside
    // them.
    overshoot = -timeRemaining;
    timeRemaining = 0.0;
    timerIsActive = false;
    TimerCompleteAction.Invoke();
    timerCompleteEvent.Invoke();
}

}  // namespace Zelk::General
