#pragma once

#include <chrono>

#include "engine/platform/TrustedClock.h"

namespace Zelk::IdleTime {

// The daily-window test in the form callers holding a date-time reach for first.
class DateTimeExtensions {
public:
    // Same as TimeHelper::GetIsInBetween.
    static bool IsInBetween(const engine::LocalDateTime& dateTime, std::chrono::nanoseconds start,
                            std::chrono::nanoseconds end);
};

}  // namespace Zelk::IdleTime
