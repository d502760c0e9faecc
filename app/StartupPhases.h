#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// The time each start-up phase takes, from the process's first line of main to the first frame on
// screen; logged phase by phase in a development run (--dev).
class StartupPhases {
public:
    explicit StartupPhases(bool log) : log(log), start(Clock::now()), last(start) {}

    // The phase that just ended.
    void Mark(const std::string& phase);
    // Milliseconds of each phase so far, in order.
    const std::vector<std::pair<std::string, double>>& Phases() const { return phases; }
    double TotalMilliseconds() const;

private:
    using Clock = std::chrono::steady_clock;
    bool log;
    Clock::time_point start;
    Clock::time_point last;
    std::vector<std::pair<std::string, double>> phases;
};
