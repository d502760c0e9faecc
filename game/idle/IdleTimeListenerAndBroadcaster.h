#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/idle/IdleTimeEventInfo.h"

namespace Zelk::IdleTime {

// Hands a return from idle to designer hooks when the player was away long enough to matter. The idle
// manager finds it by its own type; it is no IIdleTimeListener.
class IdleTimeListenerAndBroadcaster : public engine::Behaviour {
public:
    using IntEvent = engine::Hook<int>;
    using IdleTimeEventParamsEvent = engine::Hook<IdleTimeEventInfo>;

    int idleProcessThreshold = 120;  // seconds away below which nothing is told; also for negative times
    IntEvent recoverIdleSecondsEvent;
    IdleTimeEventParamsEvent recoverIdleDetailedEvent;

    void OnRecoverFromIdle(const IdleTimeEventInfo& info);
};

}  // namespace Zelk::IdleTime
