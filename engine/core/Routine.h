#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended frame routine waits for.
struct NextFrame {};
struct WaitForSeconds {
    double seconds;  // scaled time
};
struct WaitForSecondsRealtime {
    double seconds;  // unscaled time
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A frame routine: a coroutine that the engine resumes once a frame (after every-frame calls) when
// what it waits for has come. Awaiting another routine runs it to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { Frame, ScaledTime, RealTime, Until, While, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::Frame;
        std::int64_t suspendedAtFrame = 0;
        double waitUntilTime = 0;
        std::function<bool()> condition;
        Handle child;  // the nested routine this one waits for
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(WaitWhile wait);

        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(Handle parent);
            void await_resume();
        };
        ChildAwaiter await_transform(Routine child) { return ChildAwaiter{child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Identifies a running routine for StopRoutine; 0 names none (a routine that ended at once).
struct RoutineHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
