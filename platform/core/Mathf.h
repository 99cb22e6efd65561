#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

/// Scalar helpers with the engine's conventions (degrees, single precision).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Exact equality of the stored bits (of floats or plain structs of them): -0 differs from 0, a NaN equals itself.
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    /// Clamps v into [lo, hi].
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    /// Clamps v into [0, 1].
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    /// Linear interpolation without clamping.
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
    /// Hermite smooth step between from and to by t in [0, 1].
    static float smoothStep(float from, float to, float t) {
        t = clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// The engine's approximate comparison: relative to the larger magnitude, with a floor near zero.
    static bool approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    /// Moves current towards target by at most maxDelta.
    static float moveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    /// Wraps t into [0, length).
    static float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
    /// Shortest signed difference between two angles in degrees.
    static float deltaAngle(float current, float target) {
        float d = repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    /// Critically damped spring toward target (closed-form approximation); updates velocity.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity) {
        smoothTime = std::max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        change = clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * e;
        float output = target + (change + temp) * e;
        if ((originalTo - current > 0.0f) == (output > originalTo)) {
            output = originalTo;
            velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
        }
        return output;
    }
    /// Rounds half to even, as the engine's RoundToInt does.
    static int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace platform
