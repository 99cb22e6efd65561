#pragma once
#include <cstdint>

namespace platform {

/// The engine's clocks, read through static accessors by game code. Values read during a frame are the
/// frame's start values; during physics steps deltaTime reads the physics step length.
/// Without an engine every accessor throws std::logic_error.
class Time {
public:
    /// Game (scaled) clock in seconds.
    static float time();
    /// Scaled frame delta (physics step length inside physics steps).
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    /// Global time scale (>= 0); written by the game's hit feedback.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Physics step length in seconds (default 0.02).
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    /// Frames started since the engine was created.
    static std::int64_t frameCount();
    /// Unscaled seconds since the engine was created (the real clock of the headless loop).
    static float realtimeSinceStartup();
};

/// Clock state of one engine.
struct TimeState {
    double time = 0;  // clocks accumulate in double so long runs keep their precision
    float deltaTime = 0;
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace platform
