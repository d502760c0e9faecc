#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Zelk::General {

// Runs a callback on the main thread at the next frame. Registration may come from any thread; the
// main thread takes the registrations over at the start of its per-frame telling.
class ThreadSafeCallbackController {
public:
    static void CallbackOnThreadSafe(std::function<void()> callback);

    // Main thread: turns the pending registrations into one-shot per-frame listeners, in order.
    static void DrainPending();
    static void Reset();

private:
    static inline std::mutex mutex;
    static inline std::vector<std::function<void()>> pending;
};

}  // namespace Zelk::General
