#include "game/ui/ThreadSafeCallbackController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ui/AppEventBroadcaster.h"

namespace Zelk::General {

void ThreadSafeCallbackController::CallbackOnThreadSafe(std::function<void()> callback) {
    // The main thread knows its frame; another thread's request counts as made in the frame last
    // drained, so it runs at the next drain after that.
    bool onMain = std::this_thread::get_id() == mainThread && engine::Engine::TryCurrent();
    std::int64_t frame = onMain ? engine::Time::FrameCount() : drainedFrame.load();
    std::lock_guard lock(mutex);
    pending.push_back({frame, std::move(callback)});
}

void ThreadSafeCallbackController::DrainPending() {
    const std::int64_t now = engine::Time::FrameCount();
    drainedFrame.store(now);
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard lock(mutex);
        // Those asked for in this frame wait for the next; the order of the rest is kept.
        auto ready = std::stable_partition(pending.begin(), pending.end(),
                                           [now](const Pending& entry) { return entry.frame < now; });
        for (auto it = pending.begin(); it != ready; ++it) taken.push_back(std::move(it->callback));
        pending.erase(pending.begin(), ready);
    }
    for (auto& callback : taken) {
        auto token = std::make_shared<engine::CallbackToken>(0);
        *token = AppEventBroadcaster::UpdateAction.Add([token, callback = std::move(callback)] {
            AppEventBroadcaster::UpdateAction.Remove(*token);
            if (callback) callback();
        });
    }
}

void ThreadSafeCallbackController::Reset() {
    std::lock_guard lock(mutex);
    pending.clear();
    drainedFrame.store(-1);
}

}  // namespace Zelk::General
