/*
 * Derives calendar days from the seconds away and adds to those seconds without overflow. The
 * leaving day comes from the trusted clock, while today comes from the device clock.
 */
#include "game/idle/IdleTimeEventInfo.h"

#include <chrono>
#include <limits>

#include "game/idle/TimeHelper.h"

namespace Zelk::IdleTime {

namespace {
int ClampToInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

engine::LocalDateTime DeviceNow() {
    return engine::LocalDateTime::FromInstant(std::chrono::system_clock::now());
}
}  // namespace

int IdleTimeInfo::CalendarDaysAway() const {
    return CalendarDaysAway(engine::TrustedClock::Now(), DeviceNow());
}

// Dates are compared, not hours: 10800 seconds away at 01:00 on the 5th means leaving at 22:00 on
// the 4th, which counts as 1 day.
int IdleTimeInfo::CalendarDaysAway(const engine::LocalDateTime& trustedNow,
                                   const engine::LocalDateTime& deviceNow) const {
    auto left =
        engine::LocalDateTime::FromInstant(trustedNow.instant - std::chrono::seconds(timeAwayInSeconds));
    return ClampToInt(TimeHelper::DaysBetweenDates(left, deviceNow));
}

void IdleTimeInfo::IncrementTimeAway(int seconds) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped.
    timeAwayInSeconds = ClampToInt(static_cast<std::int64_t>(timeAwayInSeconds) + seconds);
}

}  // namespace Zelk::IdleTime
