#pragma once
#include <cmath>

namespace platform {

/// A 2-D vector (screen and viewport points, planar values).
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    /// Equal within 1e-5 (squared length of the difference below 1e-10).
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};

}  // namespace platform
