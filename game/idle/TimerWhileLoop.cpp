#include "game/idle/TimerWhileLoop.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/idle/SetTimer.h"

namespace Zelk::General {

namespace {
struct Loop {
    std::function<bool()> completeCondition;
    std::function<void()> onComplete;
    engine::Ref<SetTimer> timer;
    engine::CallbackToken token = 0;
};

void Check(const std::shared_ptr<Loop>& loop) {
    SetTimer* timer = loop->timer.Get();
    if (!timer) return;
    // A loop given no condition has nothing to wait for.
    if (loop->completeCondition && !loop->completeCondition()) {
        timer->ActivateTimer(true);
        return;
    }
    timer->TimerCompleteAction.Remove(loop->token);
    engine::Destroy(timer);
    if (loop->onComplete) loop->onComplete();
}
}  // namespace

TimerWhileLoop::TimerWhileLoop(std::function<bool()> completeCondition, std::function<void()> onComplete,
                               bool persistAcrossScenes) {
    auto loop = std::make_shared<Loop>();
    loop->completeCondition = std::move(completeCondition);
    loop->onComplete = std::move(onComplete);
    SetTimer* timer = SetTimer::CreateTimerInScene("TimerWhileLoop", persistAcrossScenes, true);
    timer->SetTimerDuration(PollInterval);
    loop->timer = timer;
    // The list owns the loop from here on; the entry goes with the timer.
    loop->token = timer->TimerCompleteAction.Add(timer, [loop] { Check(loop); });
    Check(loop);
}

}  // namespace Zelk::General
