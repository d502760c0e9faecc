/*
 * Measures days and seconds between dates, where one side may be a stored date whose fields hold
 * unusual values. A stored date near the clock reading is converted to a LocalDateTime and
 * subtracted exactly; one too far away is compared by calendar fields alone. The day counts use
 * calendar fields throughout.
 */
#include "game/idle/TimeHelper.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Zelk::IdleTime {

namespace {
constexpr std::int64_t SecondsPerDay = 86'400;
// A clock reading holds about 292 years either side of 1970; within a century of now a stored date
// is surely one of them.
constexpr std::int64_t NearSeconds = 100LL * 366 * SecondsPerDay;

// C++ division rounds toward zero, but carrying months needs rounding down: -1 / 12 gives 0 with a
// remainder, so the result is corrected to -1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return quotient - ((value % divisor != 0) && ((value < 0) != (divisor < 0)) ? 1 : 0);
}

// Days of the proleptic calendar since 1970-01-01; months beyond 12 and days beyond the month carry.
std::int64_t CalendarDays(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The year must be adjusted before month is overwritten. Month 14 of 2023 becomes month 2 of
    // 2024, and month 0 becomes month 12 of the year before.
    year += FloorDiv(month - 1, 12);
    month = month - 1 - 12 * FloorDiv(month - 1, 12) + 1;
    auto first = std::chrono::sys_days(std::chrono::year(static_cast<int>(year)) /
                                       std::chrono::month(static_cast<unsigned>(month)) / 1);
    // The day is added as a plain count to the first of the month, so 31 April lands on 1 May.
    return first.time_since_epoch().count() + day - 1;
}

// Seconds of the local calendar since 1970-01-01 00:00, with no time zone in between.
std::int64_t CalendarSeconds(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                             std::int64_t minute, std::int64_t second) {
    // Hours, minutes and seconds need no carrying, since hour 25 simply runs on into the next day.
    return CalendarDays(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
}
std::int64_t CalendarSeconds(const engine::LocalDateTime& at) {
    return CalendarSeconds(at.year, at.month, at.day, at.hour, at.minute, at.second);
}
std::int64_t CalendarSeconds(const Serialization::SerializableDateTime& at) {
    return CalendarSeconds(at.year, at.month, at.day, at.hour, at.minute, at.second);
}

// The stored fields as a clock reading, when they are near enough to `near` to be one.
bool ToNearLocal(const Serialization::SerializableDateTime& stored, const engine::LocalDateTime& near,
                 engine::LocalDateTime& out) {
    // The distance is checked on the raw fields first, so DateTime() is not asked to convert a
    // date that a clock reading cannot hold.
    if (std::llabs(CalendarSeconds(stored) - CalendarSeconds(near)) > NearSeconds) return false;
    // The conversion works on a copy, leaving the caller's stored date as it was.
    Serialization::SerializableDateTime copy = stored;
    out = copy.DateTime();
    return true;
}
}  // namespace

std::chrono::nanoseconds TimeHelper::TimeOfDay(const engine::LocalDateTime& dateTime) {
    using namespace std::chrono;
    return hours(dateTime.hour) + minutes(dateTime.minute) + seconds(dateTime.second) +
           nanoseconds(dateTime.nanosecond);
}

bool TimeHelper::GetIsInBetween(const engine::LocalDateTime& dateTime, std::chrono::nanoseconds start,
                                std::chrono::nanoseconds end) {
    auto t = TimeOfDay(dateTime);
    // Both ends are inclusive.
    if (start < end) return start <= t && t <= end;
    // The window runs past midnight: from 22:00 to 06:00, 23:00 passes the second test, 05:00 the
    // first and 12:00 neither. Equal ends also come here and accept the whole day.
    return t <= end || t >= start;
}

engine::LocalDateTime TimeHelper::Date(const engine::LocalDateTime& dateTime) {
    return engine::LocalDateTime::FromLocal(dateTime.year, dateTime.month, dateTime.day);
}

// Counts midnights crossed and not 24-hour spans: 23:59 to 00:01 the next day is 1. The result is
// negative when the second date is earlier.
std::int64_t TimeHelper::DaysBetweenDates(const engine::LocalDateTime& from,
                                          const engine::LocalDateTime& to) {
    return CalendarDays(to.year, to.month, to.day) - CalendarDays(from.year, from.month, from.day);
}

std::int64_t TimeHelper::DaysBetweenDates(const engine::LocalDateTime& from,
                                          const Serialization::SerializableDateTime& to) {
    return CalendarDays(to.year, to.month, to.day) - CalendarDays(from.year, from.month, from.day);
}

std::int64_t TimeHelper::WholeSecondsBetween(const engine::LocalDateTime& from,
                                             const engine::LocalDateTime& to) {
    // The cast cuts toward zero, so 1.9 s gives 1 and -1.9 s gives -1.
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

std::int64_t TimeHelper::WholeSecondsBetween(const Serialization::SerializableDateTime& from,
                                             const engine::LocalDateTime& to) {
    engine::LocalDateTime local;
    if (ToNearLocal(from, to, local)) return WholeSecondsBetween(local, to);
    // Too far apart for clock readings, so the fields are subtracted directly, without time zone
    // or fractions of a second.
    return CalendarSeconds(to) - CalendarSeconds(from);
}

std::int64_t TimeHelper::WholeSecondsBetween(const engine::LocalDateTime& from,
                                             const Serialization::SerializableDateTime& to) {
    engine::LocalDateTime local;
    // The stored date is now the later argument, but it still goes first here; the clock reading
    // is what it is measured against.
    if (ToNearLocal(to, from, local)) return WholeSecondsBetween(from, local);
    return CalendarSeconds(to) - CalendarSeconds(from);
}

double TimeHelper::SecondsBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to) {
    return std::chrono::duration<double>(to - from).count();
}

double TimeHelper::SecondsBetween(const engine::LocalDateTime& from,
                                  const Serialization::SerializableDateTime& to) {
    engine::LocalDateTime local;
    if (ToNearLocal(to, from, local)) return SecondsBetween(from, local);
    // This fallback yields whole seconds, unlike the near case, which keeps the fraction.
    return static_cast<double>(CalendarSeconds(to) - CalendarSeconds(from));
}

std::string TimeHelper::ToText(const Serialization::SerializableDateTime& dateTime) {
    // The fields are printed as stored, without carrying: a month of 14 shows as 14.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", dateTime.year, dateTime.month, dateTime.day,
                       dateTime.hour, dateTime.minute, dateTime.second);
}

}  // namespace Zelk::IdleTime
