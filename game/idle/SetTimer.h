#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/idle/BaseTimer.h"

namespace Zelk::General {

// A timer with its own duration, and the factories the game makes its timers with.
class SetTimer : public BaseTimer {
public:
    float timerDuration = 0.0f;             // seconds
    bool resetAndActivateOnEnable = false;  // each enable starts a full countdown

    // Leaves the remaining time alone; the new duration counts from the next restart.
    void SetTimerDuration(float seconds) { timerDuration = seconds; }
    float GetTimerDuration() const override { return timerDuration; }

    // A stopped timer on a new object named name ("SetTimer" when empty), kept across scene loads
    // when asked.
    static SetTimer* CreateTimerInScene(const std::string& name, bool persistAcrossScenes,
                                        bool useUnscaledTime);
    // A running one-shot timer that calls onComplete and then destroys its own object, so the pointer
    // must not be used after completion. Without a name the object is called "Timer 0.4s" after the
    // duration; an empty name is taken as it is.
    static SetTimer* StartTimer(float duration, std::function<void()> onComplete,
                                std::optional<std::string> objectName = std::nullopt,
                                bool persistAcrossScenes = false, bool useUnscaledTime = true);
    // "Timer " + the duration in the general number form + "s".
    static std::string DefaultTimerName(float duration);

protected:
    void OnEnable() override;
};

}  // namespace Zelk::General
