#include "ui/ThreadSafeCallbackController.h"

#include <memory>

#include "core/StaticReset.h"
#include "ui/AppEventBroadcaster.h"

namespace Zelk::General {

void ThreadSafeCallbackController::CallbackOnThreadSafe(std::function<void()> callback) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(callback));
}

void ThreadSafeCallbackController::DrainPending() {
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard lock(mutex);
        taken.swap(pending);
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
}

}  // namespace Zelk::General
