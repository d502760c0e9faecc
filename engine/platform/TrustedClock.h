#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One moment and how this device's time zone shows it. `instant` is the zone-free moment (time since
// 1970-01-01 00:00 UTC, nanosecond resolution); the calendar fields and the offset are that moment in
// local time, as the system time zone saw it when the value was made. Ordering and differences use
// the instant alone, so they stay right across daylight-saving changes.
struct LocalDateTime {
    using Instant = std::chrono::system_clock::time_point;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;  // one tick is 100 ns

    Instant instant{};
    int year = 1970;
    int month = 1;             // 1..12
    int day = 1;               // 1..31
    int hour = 0;              // 0..23
    int minute = 0;            // 0..59
    int second = 0;            // 0..59
    int nanosecond = 0;        // within the second, 0..999'999'999
    int dayOfWeek = 4;         // 0 is Sunday; 1970-01-01 was a Thursday
    int utcOffsetSeconds = 0;  // local time minus UTC at this moment, daylight saving included

    static LocalDateTime FromInstant(Instant instant);
    // Local calendar fields to a moment. Out-of-range fields carry over (day 32 is the first of the
    // next month); a local time skipped by a daylight-saving change lands after the change.
    static LocalDateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);
    // 100 ns ticks since 0001-01-01 00:00 of the local calendar: the classic counter stored dates use.
    std::int64_t LocalTicks() const;
    static LocalDateTime FromLocalTicks(std::int64_t ticks);
    // "YYYY-MM-DD HH:MM:SS" as a local date-time; none for a date that does not exist (February 30),
    // a field out of its range, or a moment outside what an instant holds (before 1970, or past
    // 2262-04-10, where 64-bit nanoseconds since 1970 end).
    static std::optional<LocalDateTime> ParseLocal(std::string_view text);
    // "2024-06-01 14:00:00.250 +02:00"; the fraction only when there is one.
    std::string ToString() const;

    auto operator<=>(const LocalDateTime& other) const { return instant <=> other.instant; }
    bool operator==(const LocalDateTime& other) const { return instant == other.instant; }
};

inline std::chrono::nanoseconds operator-(const LocalDateTime& later, const LocalDateTime& earlier) {
    return later.instant - earlier.instant;
}
std::ostream& operator<<(std::ostream& stream, const LocalDateTime& value);

// The one clock idle progress and daily rewards ask: the current local date-time, unaffected by the
// player changing the device clock. Main thread only.
class ITrustedClock {
public:
    virtual ~ITrustedClock() = default;
    virtual LocalDateTime Now() = 0;
};

// The process-wide clock. The app installs one that keeps its anchor in the preference database;
// until then, and after a static reset, a clock anchored in memory for the run answers.
class TrustedClock {
public:
    static ITrustedClock& Current();
    // Null puts the in-memory clock back.
    static void Set(std::unique_ptr<ITrustedClock> clock);
    static LocalDateTime Now() { return Current().Now(); }
};

}  // namespace engine
