/*
 * Provides the float vector used for positions, directions and scales, mostly as small inline
 * functions that return new values; the compound operators and normalize() change the vector in
 * place. Helpers here that divide by a length rule out zero first and return a fallback, whereas
 * the plain division operator leaves that to its caller. The tolerances differ between functions,
 * so "nearly zero" does not mean the same everywhere.
 */
#pragma once
#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

/// A 3-D vector in the left-handed world (+x right, +y up, +z forward).
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Index 0 is x, 1 is y, and any other value selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    /// Engine vector equality: squared length of the difference below 1e-5 squared.
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // The tolerance makes equality non-transitive: x values 0, 0.000008 and 0.000016 each equal
    // their neighbour, yet the first and last are unequal.
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    // Avoids the square root, so distance checks can compare it with a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector, or zero when the length is 1e-5 or less.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order matters: right() with up() gives forward(), and swapping them gives back().
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    /// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float angle(const Vector3& from, const Vector3& to) {
        // The product of both lengths, found with a single square root.
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would
        // return NaN.
        float d = Mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(d) * Mathf::Rad2Deg;
    }
    /// Angle in degrees with the sign of the turn about axis.
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = angle(from, to);
        // From forward() to right() the cross product is (0, 1, 0), so about up() the result is
        // +90, and about down() it is -90. When the cross product has no part along axis, the
        // angle stays positive.
        float s = dot(axis, cross(from, to));
        return s < 0.0f ? -a : a;
    }
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }
    // t is not limited here: 1.5 between 0 and 10 gives 15.
    static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning target itself avoids overshoot and rounding: a distance of 3 with maxDelta 5
        // ends exactly there. The zero test still matters for a negative maxDelta, where the first
        // test fails and the division below would be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 project(const Vector3& v, const Vector3& onNormal) {
        float sq = onNormal.sqrMagnitude();
        if (sq < Mathf::Epsilon) return zero();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) has factor 6 / 4 = 1.5 and gives (3, 0, 0).
        return onNormal * (dot(v, onNormal) / sq);
    }
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // A near-zero normal projects to zero, so v comes back unchanged.
        return v - project(v, planeNormal);
    }
    static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // The square root is taken just when the vector must shrink: (6, 8, 0) with limit 5
        // becomes (3, 4, 0). An infinite limit returns finite vectors as they are, which
        // smoothDamp() relies on by default.
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    static Vector3 min(const Vector3& a, const Vector3& b) {
        // std::fmin returns the other operand when one is NaN, so a NaN component does not spread
        // if its counterpart is a number.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    /// Spherical interpolation of directions (length interpolated linearly), t clamped to [0, 1].
    static Vector3 slerp(const Vector3& a, const Vector3& b, float t);
    /// Critically damped spring toward target, per component; updates velocity.
    static Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace platform
