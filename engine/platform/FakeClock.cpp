#include "engine/platform/FakeClock.h"

#include <memory>

namespace engine {

FakeClock& FakeClock::Install(LocalDateTime::Instant start) {
    auto clock = std::make_unique<FakeClock>(start);
    auto& installed = *clock;
    TrustedClock::Set(std::move(clock));
    return installed;
}

void FakeClock::AdvanceSeconds(double seconds) {
    Advance(std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
}

}  // namespace engine
