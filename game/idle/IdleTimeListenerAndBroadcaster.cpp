/*
 * Passes a return from idle to two hooks, plain seconds first, once the time away reaches the
 * threshold.
 */
#include "game/idle/IdleTimeListenerAndBroadcaster.h"

namespace Zelk::IdleTime {

void IdleTimeListenerAndBroadcaster::OnRecoverFromIdle(const IdleTimeEventInfo& info) {
    int seconds = info.GetIdleTimeInfo().TimeAwayInSeconds();
    if (seconds < idleProcessThreshold) return;
    recoverIdleSecondsEvent.Invoke(seconds);
    recoverIdleDetailedEvent.Invoke(info);
}

}  // namespace Zelk::IdleTime
