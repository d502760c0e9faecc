#pragma once

#include <cstdint>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/idle/IIdleTimeListener.h"
#include "game/idle/SetTimer.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Asks for a new item each time its countdown completes, and on the player's return for one item per
// whole countdown that fits in the time away, as far as the board has room. A countdown that completes
// on a full board waits, stopped, until a merge frees a slot. The scene wires the request hooks to the
// spawner.
class TimedSpawnItemHandler : public MergeboardBehaviour, public Zelk::IdleTime::IIdleTimeListener {
public:
    using FloatEvent = engine::Hook<float>;

    // Whole spawn periods in the time away, halves to the even neighbour (2.5 gives 2, 3.5 gives 4);
    // 0 for a period of 0 or less, which has no count.
    static std::int64_t PeriodsIn(std::int64_t secondsAway, float periodInSeconds);

    // No slot is Empty.
    static bool BoardIsFull();

    void OnMergeComplete(ItemInfo newMergeItemInfo) override;
    void OnRecoverFromIdle(const Zelk::IdleTime::IdleTimeEventInfo& info) override;

    bool WaitingForSlotToFreeUp() const { return waitingForSlotToFreeUp; }

    // Tuning fields.
    bool spawnOnIdleReturn = true;
    engine::Ref<Zelk::General::SetTimer> spawnTimer;  // its duration is the spawn period
    FloatEvent timerFractionUpdateEvent;              // the countdown's elapsed fraction, every frame
    engine::Hook<> requestSpawnEvent;
    engine::Hook<> requestSpawnFromIdleEvent;
    engine::Hook<> boardFullEvent;           // a countdown ended with no free slot
    engine::Hook<int> grantedFromIdleEvent;  // items asked for on a return, once, when any

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnSpawnTimerComplete();

    bool waitingForSlotToFreeUp = false;
    engine::CallbackToken spawnTimerToken = 0;
};

}  // namespace Merge
