/*
 * Forwards the daily-window test to TimeHelper with its arguments unchanged, so both forms give
 * the same answer.
 */
#include "game/idle/DateTimeExtensions.h"

#include "game/idle/TimeHelper.h"

namespace Zelk::IdleTime {

bool DateTimeExtensions::IsInBetween(const engine::LocalDateTime& dateTime, std::chrono::nanoseconds start,
                                     std::chrono::nanoseconds end) {
    return TimeHelper::GetIsInBetween(dateTime, start, end);
}

}  // namespace Zelk::IdleTime
