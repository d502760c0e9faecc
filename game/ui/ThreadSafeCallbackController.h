#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Zelk::General {

// Runs a callback on the main thread at the next frame, never in the frame it was asked in (also when
// asked during the first scene's start, before this frame's telling). Registration may come from any
// thread; the main thread takes the registrations of earlier frames over at the start of its
// per-frame telling.
class ThreadSafeCallbackController {
public:
    static void CallbackOnThreadSafe(std::function<void()> callback);

    // Main thread: turns the pending registrations into one-shot per-frame listeners, in order.
    static void DrainPending();
    static void Reset();

private:
    struct Pending {
        std::int64_t frame;  // the frame it was asked in; it runs in a later one
        std::function<void()> callback;
    };
    static inline std::mutex mutex;
    static inline std::vector<Pending> pending;
    // The frame the main thread last drained in: what a registration from another thread counts as.
    static inline std::atomic<std::int64_t> drainedFrame{-1};
    // Static initialisation runs on the main thread.
    static inline const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace Zelk::General
