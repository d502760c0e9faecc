#pragma once

#include <string>
#include <utility>

namespace Zelk::IdleTime {

// One offline timer as saved: its key, its full duration and what was left of it, in seconds. The
// fields are public for the save form; the game reads them through the accessors.
class SaveOfflineTimerInfo {
public:
    std::string timerKey;
    float duration = 0.0f;
    double timeRemaining = 0.0;  // whole seconds when this module writes it

    SaveOfflineTimerInfo() = default;
    SaveOfflineTimerInfo(std::string timerKey, float duration, double timeRemaining)
        : timerKey(std::move(timerKey)), duration(duration), timeRemaining(timeRemaining) {}

    const std::string& TimerKey() const { return timerKey; }
    float Duration() const { return duration; }
    double TimeRemaining() const { return timeRemaining; }
};

}  // namespace Zelk::IdleTime
