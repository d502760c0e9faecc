/*
 * Turns six calendar numbers into the engine's date-time, and tells from stored JSON why such
 * numbers would make no date. Both constructors go through SetSerializableFields, which raises low
 * values; the fields stay public, so DateTime raises year, month and day again before Calendar
 * converts them. ProblemWithStoredFields needs no object: it applies the same minimum to those
 * three, then tests the upper limits that the setter leaves open.
 */
#include "game/save/SerializableDateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Zelk::Serialization {

namespace {
constexpr int MaxYear = 9999;  // the last year a stored date may name

// The engine's instant counts nanoseconds from 1970, which reaches from late 1677 to early 2262. A date
// of a year outside this keeps its calendar fields and takes the nearest instant there is, so it still
// orders before (or after) every date the clock can give.
constexpr int FirstYearWithInstant = 1678;
constexpr int LastYearWithInstant = 2261;

// Outside the range nothing is converted: the fields are copied as given and the instant becomes
// an end of the clock's range, so year 1 gets the minimum and year 3000 the maximum.
engine::LocalDateTime Calendar(int year, int month, int day, int hour, int minute, int second) {
    if (year >= FirstYearWithInstant && year <= LastYearWithInstant)
        return engine::LocalDateTime::FromLocal(year, month, day, hour, minute, second);
    engine::LocalDateTime beyond;
    beyond.instant = year < FirstYearWithInstant ? engine::LocalDateTime::Instant::min()
                                                 : engine::LocalDateTime::Instant::max();
    beyond.year = year;
    beyond.month = month;
    beyond.day = day;
    beyond.hour = hour;
    beyond.minute = minute;
    beyond.second = second;
    return beyond;
}

// An absent field counts as 1, and so does one that is not an integer, such as 2.5 or a string.
long long StoredField(const engine::Json& fields, const char* name) {
    auto found = fields.find(name);
    return found != fields.end() && found->is_number_integer() ? found->get<long long>() : 1;
}
}  // namespace

SerializableDateTime::SerializableDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetSerializableFields(year, month, day, hour, minute, second);
}

SerializableDateTime::SerializableDateTime(const engine::LocalDateTime& dateTime) {
    SetSerializableFields(dateTime.year, dateTime.month, dateTime.day, dateTime.hour, dateTime.minute,
                          dateTime.second);
}

void SerializableDateTime::SetSerializableFields(int newYear, int newMonth, int newDay, int newHour,
                                                 int newMinute, int newSecond) {
    year = std::max(newYear, 1);
    month = std::max(newMonth, 1);
    day = std::max(newDay, 1);
    hour = std::max(newHour, 0);
    minute = std::max(newMinute, 0);
    second = std::max(newSecond, 0);
}

engine::LocalDateTime SerializableDateTime::DateTime() {
    // The raised values are written back, so this call can change the object.
    year = std::max(year, 1);
    month = std::max(month, 1);
    day = std::max(day, 1);
    return Calendar(year, month, day, hour, minute, second);
}

std::string SerializableDateTime::ProblemWithStoredFields(const engine::Json& fields) {
    long long y = std::max(StoredField(fields, "year"), 1LL);
    long long mo = std::max(StoredField(fields, "month"), 1LL);
    long long d = std::max(StoredField(fields, "day"), 1LL);
    long long h = StoredField(fields, "hour");
    long long mi = StoredField(fields, "minute");
    long long s = StoredField(fields, "second");
    if (y > MaxYear) return fmt::format("year {} is beyond {}", y, MaxYear);
    if (mo > 12) return fmt::format("month {} is not a month of the year", mo);
    // The casts lose nothing, as y is now 1 to 9999 and mo 1 to 12. In February 2023 the last day
    // is 28, so day 29 is refused; in 2024 it passes.
    auto lastDay = std::chrono::year_month_day_last(
                       std::chrono::year(static_cast<int>(y)),
                       std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(mo))))
                       .day();
    if (d > static_cast<long long>(static_cast<unsigned>(lastDay)))
        return fmt::format("{}-{:02}-{:02} is not a day of the calendar", y, mo, d);
    // These three were not raised above, so a stored hour of -1 is refused here, while
    // SetSerializableFields would make it 0.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return fmt::format("{:02}:{:02}:{:02} is not a time of day", h, mi, s);
    return {};
}

}  // namespace Zelk::Serialization
