#pragma once

#include <memory>

#include "engine/platform/TrustedClock.h"

namespace Zelk::IdleTime {

// What brought the player back.
enum class IdleTriggerOrigin {
    AppStart = 0,   // the first valid scene loaded
    AppResume = 1,  // the app regained focus
};

// The time the player was away, in whole seconds; negative when the clock moved back in between.
class IdleTimeInfo {
public:
    IdleTimeInfo() = default;
    explicit IdleTimeInfo(int timeAwayInSeconds) : timeAwayInSeconds(timeAwayInSeconds) {}

    int TimeAwayInSeconds() const { return timeAwayInSeconds; }
    // Calendar days from the day the player left (the trusted clock's now minus the time away) to
    // today on the device's own clock.
    int CalendarDaysAway() const;
    int CalendarDaysAway(const engine::LocalDateTime& trustedNow,
                         const engine::LocalDateTime& deviceNow) const;
    void ResetTimeAway() { timeAwayInSeconds = 0; }
    // Saturates at the ends of the int range.
    void IncrementTimeAway(int seconds);

private:
    int timeAwayInSeconds = 0;
};

// One return from idle, as every listener receives it. Copies share one IdleTimeInfo, so a listener
// that takes part of the time away (ResetTimeAway) leaves the rest to the listeners after it.
class IdleTimeEventInfo {
public:
    IdleTimeEventInfo(IdleTriggerOrigin origin, IdleTimeInfo info)
        : origin(origin), info(std::make_shared<IdleTimeInfo>(info)) {}

    IdleTriggerOrigin GetIdleTriggerOrigin() const { return origin; }
    IdleTimeInfo& GetIdleTimeInfo() const { return *info; }

private:
    IdleTriggerOrigin origin;
    std::shared_ptr<IdleTimeInfo> info;
};

}  // namespace Zelk::IdleTime
