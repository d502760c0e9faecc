/*
 * Converts between instants, local calendar fields, tick counts and text, and holds the clock that
 * the whole process asks for the time. ParseLocal and FromLocalTicks both hand their fields to
 * FromLocal, which lets the C library apply the zone rules and normally finishes in FromInstant,
 * so the fields always match the instant there. The results depend on the system time zone at the
 * moment of the call. The clock lives in a single slot that Current fills on demand and Set
 * replaces.
 */
#include "engine/platform/TrustedClock.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <ostream>

#include "engine/platform/LinuxTrustedClock.h"

namespace engine {

namespace {
using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysBeforeUnixEpoch = 719'162;
constexpr std::int64_t kTicksPerDay = 86'400 * LocalDateTime::TicksPerSecond;
constexpr std::int64_t kNanosecondsPerTick = 100;

// Division in C++ rounds toward zero, but ticks before year 1 must fall into the earlier day. For
// -7 and 2 the quotient is -3 with a remainder, and the differing signs lower it to -4. The
// divisor must not be zero.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return quotient - ((value % divisor != 0) && ((value < 0) != (divisor < 0)) ? 1 : 0);
}

// A function-local static is built on first use, so the slot also works when called during the
// start-up of other static objects.
std::unique_ptr<ITrustedClock>& Slot() {
    static std::unique_ptr<ITrustedClock> clock;
    return clock;
}

}  // namespace

LocalDateTime LocalDateTime::FromInstant(Instant instant) {
    // Rounding down, not toward zero, keeps the nanosecond field from going negative before 1970:
    // an instant of -0.25 s gives whole = -1 s and 750,000,000 ns.
    const auto whole = floor<seconds>(instant);
    const std::time_t time = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm local{};
    localtime_r(&time, &local);

    LocalDateTime result;
    result.instant = instant;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.nanosecond = static_cast<int>(duration_cast<nanoseconds>(instant - whole).count());
    result.dayOfWeek = local.tm_wday;
    result.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
    return result;
}

std::optional<LocalDateTime> LocalDateTime::ParseLocal(std::string_view text) {
    const std::string copy(text);
    int year, month, day, hour, minute, second;
    char end;
    // The trailing %c catches leftovers. A text that ends after the seconds fills six fields,
    // while "14:00:00Z" fills seven and is refused. The views's bytes are copied first because
    // sscanf needs a terminating NUL.
    if (std::sscanf(copy.c_str(), "%5d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &end) != 6)
        return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // These checks must come before FromLocal, which would accept February 30 and carry it over
    // into March.
    if (month < 1 || day < 1 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    // No device clock worth trusting is earlier. At the far end a day's margin leaves room for any
    // time zone's offset.
    const auto first = sys_days(std::chrono::year{1970} / 1 / 1);
    const auto last = floor<days>(time_point_cast<seconds>(Instant::max())) - days{1};
    if (sys_days(date) < first || sys_days(date) > last) return std::nullopt;
    return FromLocal(year, month, day, hour, minute, second);
}

LocalDateTime LocalDateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the zone rules say whether daylight saving applies
    // Besides returning the time, mktime rewrites local with the carried-over fields, the weekday
    // and the offset, which the branch for distant dates reads below.
    const std::time_t time = std::mktime(&local);
    // The instant counts nanoseconds in 64 bits, so it spans about 1678 to 2261. Dates beyond that
    // (stored dates from far away, the year-1 minimum) keep their calendar fields and take the nearest
    // instant there is, so they still order correctly and nothing overflows.
    constexpr std::time_t kReach =
        std::chrono::duration_cast<std::chrono::seconds>(system_clock::duration::max()).count() - 1;
    // These dates cannot go through FromInstant, which would work out the calendar fields from the
    // clamped instant and lose the real date.
    if (time > kReach || time < -kReach) {
        LocalDateTime result;
        result.instant = time > 0 ? Instant::max() : Instant::min();
        result.year = local.tm_year + 1900;
        result.month = local.tm_mon + 1;
        result.day = local.tm_mday;
        result.hour = local.tm_hour;
        result.minute = local.tm_min;
        result.second = local.tm_sec;
        result.nanosecond = 0;
        result.dayOfWeek = local.tm_wday;
        result.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
        return result;
    }
    return FromInstant(system_clock::from_time_t(time));
}

// Works from the calendar fields alone, so the offset is not part of the count. Midnight of
// 1970-01-01 gives 719,162 days, or 621,355,968,000,000,000 ticks. Nanoseconds below a full tick
// are dropped: 150 ns counts as 1 tick.
std::int64_t LocalDateTime::LocalTicks() const {
    const auto date = sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                               std::chrono::day(static_cast<unsigned>(day)));
    const std::int64_t days = date.time_since_epoch().count() + kDaysBeforeUnixEpoch;
    const std::int64_t secondsOfDay = hour * 3600 + minute * 60 + second;
    return days * kTicksPerDay + secondsOfDay * TicksPerSecond + nanosecond / kNanosecondsPerTick;
}

LocalDateTime LocalDateTime::FromLocalTicks(std::int64_t ticks) {
    // Flooring keeps rest within 0 to one day less a tick, also for negative counts, so the time
    // of day below is never negative.
    const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    std::int64_t rest = ticks - days * kTicksPerDay;
    const year_month_day date{sys_days(std::chrono::days(days - kDaysBeforeUnixEpoch))};
    const int secondsOfDay = static_cast<int>(rest / TicksPerSecond);
    const std::int64_t fraction = rest % TicksPerSecond;
    // The seconds of the day are split into fields: 52,205 becomes hour 14, minute 870 % 60 = 30
    // and second 5.
    auto whole =
        FromLocal(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())), secondsOfDay / 3600,
                  secondsOfDay / 60 % 60, secondsOfDay % 60);
    // FromLocal takes whole seconds only, so the fraction is added to the instant and the fields
    // are built anew to include it.
    return FromInstant(whole.instant + nanoseconds(fraction * kNanosecondsPerTick));
}

std::string LocalDateTime::ToString() const {
    // The sign is split off first so that hours and minutes divide as positive numbers: -12,600
    // seconds is 210 minutes and prints as -03:30.
    const int offsetMinutes = (utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds) / 60;
    const char sign = utcOffsetSeconds < 0 ? '-' : '+';
    std::string fraction;
    if (nanosecond != 0) {
        // Padding to nine digits keeps leading zeros, so 50,000,000 ns prints as .05. The trimming
        // stops before the point because a non-zero value has a non-zero digit.
        fraction = fmt::format(".{:09}", nanosecond);
        while (fraction.back() == '0') fraction.pop_back();
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{} {}{:02}:{:02}", year, month, day, hour, minute,
                       second, fraction, sign, offsetMinutes / 60, offsetMinutes % 60);
}

std::ostream& operator<<(std::ostream& stream, const LocalDateTime& value) {
    return stream << value.ToString();
}

ITrustedClock& TrustedClock::Current() {
    auto& clock = Slot();
    // The fallback is made only when a caller finds the slot empty, and then stays until Set
    // replaces it.
    if (!clock) clock = std::make_unique<LinuxTrustedClock>(std::filesystem::path(), ClockSources::System());
    return *clock;
}

void TrustedClock::Set(std::unique_ptr<ITrustedClock> clock) {
    // The slot takes ownership and destroys the previous clock, so a reference obtained from
    // Current must not be kept across this call.
    Slot() = std::move(clock);
}

}  // namespace engine
