/*
 * Measures start-up as back-to-back phases: each Mark closes the one since the last Mark, so no
 * time falls between them.
 */
#include "app/StartupPhases.h"

#include "engine/core/Log.h"

void StartupPhases::Mark(const std::string& phase) {
    auto now = Clock::now();
    double milliseconds = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    phases.emplace_back(phase, milliseconds);
    if (log)
        engine::Log::Info("Start-up: {} took {:.2f} ms ({:.2f} ms since start)", phase, milliseconds,
                          TotalMilliseconds());
}

// Runs up to the latest Mark, not to now; 0 before the first.
double StartupPhases::TotalMilliseconds() const {
    return std::chrono::duration<double, std::milli>(last - start).count();
}
