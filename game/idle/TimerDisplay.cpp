#include "game/idle/TimerDisplay.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Zelk::General {

namespace {
constexpr std::int64_t MillisecondsPerSecond = 1000;
constexpr std::int64_t MillisecondsPerMinute = 60 * MillisecondsPerSecond;
constexpr std::int64_t MillisecondsPerHour = 60 * MillisecondsPerMinute;
// About 290 000 years: far beyond any countdown, and every component below stays exact.
constexpr double LargestMilliseconds = 9.0e15;

// At least two digits, never cut; a negative component keeps its sign in front ("-05").
std::string D2(std::int64_t value) {
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

// The components of a span, not its totals; negative spans have negative components, as they count
// toward zero.
struct Components {
    std::int64_t hours, minutes, seconds, milliseconds;
};
Components Split(std::int64_t totalMilliseconds) {
    return {(totalMilliseconds / MillisecondsPerHour) % 24, (totalMilliseconds / MillisecondsPerMinute) % 60,
            (totalMilliseconds / MillisecondsPerSecond) % 60, totalMilliseconds % MillisecondsPerSecond};
}
}  // namespace

std::string TimerDisplay::FormatSeconds(int secondsValue) {
    Components span = Split(static_cast<std::int64_t>(secondsValue) * MillisecondsPerSecond);
    if (span.hours <= 0) return D2(span.minutes) + ":" + D2(span.seconds);
    return D2(span.hours) + ":" + D2(span.minutes) + ":" + D2(span.seconds);
}

std::string TimerDisplay::FormatAccurateSeconds(double accurateSecondsValue) {
    // Rounded half away from zero to whole milliseconds; what no span can hold shows as no time.
    double milliseconds = accurateSecondsValue * MillisecondsPerSecond;
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > LargestMilliseconds) milliseconds = 0.0;
    auto total = static_cast<std::int64_t>(milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5));
    Components span = Split(total);
    if (span.hours > 0) return D2(span.hours) + ":" + D2(span.minutes) + ":" + D2(span.seconds);
    if (span.minutes <= 0) return D2(span.seconds) + ":" + D2(span.milliseconds);
    return D2(span.minutes) + ":" + D2(span.seconds) + ":" + D2(span.milliseconds);
}

void TimerDisplay::UpdateDisplay(int secondsValue) {
    timeReadableUpdatedEvent.Invoke(FormatSeconds(secondsValue));
}

void TimerDisplay::UpdateDisplay(double accurateSecondsValue) {
    timeReadableUpdatedEvent.Invoke(FormatAccurateSeconds(accurateSecondsValue));
}

}  // namespace Zelk::General
