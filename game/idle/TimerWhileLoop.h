#pragma once

#include <functional>

namespace Zelk::General {

// Polls a condition every 0.1 s on a timer of its own (an object named "TimerWhileLoop") until it
// holds, then removes the timer component and calls onComplete. Constructing it starts the polling,
// with the first check made inside the constructor; the object itself may go out of scope at once,
// since the timer's callback keeps the loop going.
class TimerWhileLoop {
public:
    static constexpr float PollInterval = 0.1f;  // seconds of unscaled time

    TimerWhileLoop(std::function<bool()> completeCondition, std::function<void()> onComplete,
                   bool persistAcrossScenes = false);
};

}  // namespace Zelk::General
