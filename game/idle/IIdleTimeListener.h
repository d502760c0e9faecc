#pragma once

#include "game/idle/IdleTimeEventInfo.h"

namespace Zelk::IdleTime {

// A scene component that wants to hear about the time away: on app start and on every return to the
// foreground, before the offline timers are shortened.
class IIdleTimeListener {
public:
    virtual ~IIdleTimeListener() = default;
    virtual void OnRecoverFromIdle(const IdleTimeEventInfo& info) = 0;
};

}  // namespace Zelk::IdleTime
