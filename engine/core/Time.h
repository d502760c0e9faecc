#pragma once

#include <cstdint>

namespace engine {

// Frame time of the running engine. Scaled time follows the time scale; unscaled time does not.
// Inside a fixed step, DeltaTime() is the fixed step length, as physics code expects.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();  // seconds of scaled time per fixed step; 0.02 is 50 a second
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative scales are clamped to 0
    static float TimeSinceStart();          // scaled seconds since the engine started
    static double TimeSinceStartAsDouble();
    static float UnscaledTime();  // unscaled seconds since the engine started
    static double UnscaledTimeAsDouble();
    static float MaximumDeltaTime();  // scaled seconds one frame may advance at most
    static void SetMaximumDeltaTime(float seconds);
    static std::int64_t FrameCount();
    static bool InFixedStep();
};

// The engine's own time state; the static facade above reads the current engine's.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;  // seconds; 50 steps a second
    double timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0;  // seconds; one long frame does not make everything jump
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
