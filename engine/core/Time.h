#pragma once
// Game clock of the current world. deltaTime is the fixed step inside
// FixedUpdate; paused means timeScale <= the smallest positive float.
#include <cstdint>

namespace sky {

// Due times within this much of the clock count as reached (float deltas
// summed in double would otherwise miss a due time by a rounding error).
inline constexpr double kTimeTolerance = 1e-6;

struct TimeState {
    double time = 0;             // scaled game time
    double unscaledTime = 0;
    double realtime = 0;         // real (or, headless, simulated real) time since start
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float v);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float v);
    static float timeScale();
    static void SetTimeScale(float v);
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
    static bool IsPaused();
    // Precise clocks for code that accumulates.
    static double timeAsDouble();
    static double realtimeAsDouble();
};

}  // namespace sky
