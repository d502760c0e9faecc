#pragma once

#include <chrono>

#include "engine/platform/TrustedClock.h"

namespace engine {

// The settable clock every test uses in place of the real one. It moves only when told, by exactly
// what it is told, backwards too.
class FakeClock final : public ITrustedClock {
public:
    // 2024-06-01 12:00:00 UTC: a fixed moment, so tests do not depend on when they run.
    static constexpr std::chrono::sys_seconds DefaultStart{std::chrono::seconds(1'717'243'200)};

    explicit FakeClock(LocalDateTime::Instant start = DefaultStart) : instant(start) {}
    // Makes a fresh fake clock the current clock; the access point owns it until the next Set or reset.
    static FakeClock& Install(LocalDateTime::Instant start = DefaultStart);

    LocalDateTime Now() override { return LocalDateTime::FromInstant(instant); }
    LocalDateTime::Instant Instant() const { return instant; }

    void Set(LocalDateTime::Instant value) { instant = value; }
    void Set(const LocalDateTime& value) { instant = value.instant; }
    // Stops at the ends of what an instant can hold (1677 to 2262) rather than wrapping around: a run
    // started near the end keeps its stored dates in range however long it plays.
    void Advance(std::chrono::nanoseconds step);
    // Rounded to the nearest nanosecond.
    void AdvanceSeconds(double seconds);

private:
    LocalDateTime::Instant instant;
};

}  // namespace engine
