#include "engine/platform/FakeClock.h"

#include <algorithm>
#include <memory>

namespace engine {

FakeClock& FakeClock::Install(LocalDateTime::Instant start) {
    auto clock = std::make_unique<FakeClock>(start);
    // Taken before the move empties the pointer; it dangles once the clock is replaced.
    auto& installed = *clock;
    TrustedClock::Set(std::move(clock));
    return installed;
}

void FakeClock::Advance(std::chrono::nanoseconds step) {
    using Duration = LocalDateTime::Instant::duration;
    const auto ticks = std::chrono::duration_cast<Duration>(step).count();
    Duration::rep moved = 0;
    if (!__builtin_add_overflow(instant.time_since_epoch().count(), ticks, &moved)) {
        instant = LocalDateTime::Instant(Duration(moved));
        return;
    }
    instant = ticks > 0 ? LocalDateTime::Instant::max() : LocalDateTime::Instant::min();
}

void FakeClock::AdvanceSeconds(double seconds) {
    // Clamped first: a double of seconds beyond 292 years does not fit the nanoseconds at all.
    constexpr double kReach = 9.2e9;  // seconds, just inside what 64-bit nanoseconds hold
    Advance(std::chrono::round<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::clamp(seconds, -kReach, kReach))));
}

}  // namespace engine
