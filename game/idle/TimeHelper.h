#pragma once

#include <chrono>
#include <cstdint>

#include "engine/platform/TrustedClock.h"
#include "game/save/SerializableDateTime.h"

namespace Zelk::IdleTime {

// Calendar and time-of-day arithmetic on local date-times, and on stored ones, which may lie anywhere
// from year 1 to 9999 when the saved text was edited or damaged.
class TimeHelper {
public:
    // Whether the time of day of dateTime lies in the daily window from start to end, both included.
    // A window whose start is not before its end wraps past midnight (22:00 to 06:00); one whose start
    // equals its end therefore holds all day.
    static bool GetIsInBetween(const engine::LocalDateTime& dateTime, std::chrono::nanoseconds start,
                               std::chrono::nanoseconds end);

    // Time since local midnight.
    static std::chrono::nanoseconds TimeOfDay(const engine::LocalDateTime& dateTime);
    // Local midnight of the date-time's day.
    static engine::LocalDateTime Date(const engine::LocalDateTime& dateTime);
    // Whole calendar days from the date of `from` to the date of `to`; negative when `to` is earlier.
    // Counted on the local calendar, so a day that daylight saving makes 23 or 25 hours long still
    // counts as one.
    static std::int64_t DaysBetweenDates(const engine::LocalDateTime& from, const engine::LocalDateTime& to);
    static std::int64_t DaysBetweenDates(const engine::LocalDateTime& from,
                                         const Serialization::SerializableDateTime& to);
    // Elapsed real seconds from `from` to `to`, truncated toward zero; negative when `to` is earlier.
    static std::int64_t WholeSecondsBetween(const engine::LocalDateTime& from,
                                            const engine::LocalDateTime& to);
    // The same from or to a stored date-time. Within a century of the other one this is real elapsed
    // time; beyond, where no clock reading reaches, it is the count of the local calendar.
    static std::int64_t WholeSecondsBetween(const Serialization::SerializableDateTime& from,
                                            const engine::LocalDateTime& to);
    static std::int64_t WholeSecondsBetween(const engine::LocalDateTime& from,
                                            const Serialization::SerializableDateTime& to);
    // Elapsed real seconds as a fraction.
    static double SecondsBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to);
    static double SecondsBetween(const engine::LocalDateTime& from,
                                 const Serialization::SerializableDateTime& to);

    // "2024-06-01 12:00:00".
    static std::string ToText(const Serialization::SerializableDateTime& dateTime);
};

}  // namespace Zelk::IdleTime
