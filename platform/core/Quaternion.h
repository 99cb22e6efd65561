#pragma once
#include "platform/core/Vector3.h"

namespace platform {

/// A rotation. Euler angles apply z, then x, then y (degrees), as in the engine's editor.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// Rotation of angleDegrees about axis (normalised here).
    static Quaternion angleAxis(float angleDegrees, const Vector3& axis);
    /// Rotation from Euler angles in degrees (z, then x, then y).
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(const Vector3& e) { return euler(e.x, e.y, e.z); }
    /// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a zero forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// Rotation taking direction `from` to direction `to`.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    /// Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Angle in degrees between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);
    /// Turns from towards to by at most maxDegrees.
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    Quaternion normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vector3 operator*(const Vector3& v) const;
    /// Same rotation within the engine's tolerance (|dot| close to 1).
    bool operator==(const Quaternion& o) const { return dot(*this, o) > 1.0f - 1e-6f || dot(*this, o) < -1.0f + 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

}  // namespace platform
