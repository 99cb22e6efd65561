/*
 * Builds, blends and takes apart rotations stored as quaternions. The builders end in angleAxis or
 * in a normalised result, and inputs without a usable direction fall back to identity. The blends
 * first bring both ends into the same hemisphere, and rotateTowards is angle followed by
 * slerpUnclamped.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

namespace platform {

Quaternion Quaternion::angleAxis(float angleDegrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = angleAxis(xDeg, Vector3::right());
    Quaternion qy = angleAxis(yDeg, Vector3::up());
    Quaternion qz = angleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts on a vector first; eulerAngles inverts exactly this order, so the
    // two must change together.
    return qy * qx * qz;
}

namespace {
// Solves first for a component large enough to divide by, since s is four times that component. A
// half turn about y has trace -1 and m11 = 1, so the third branch gives s = 4 and q = (0, 1, 0,
// 0).
Quaternion fromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f);
    // With up parallel to f, or zero, there is no sideways axis, so up is ignored and the shortest
    // turn from forward is used.
    if (r.sqrMagnitude() < 1e-12f) return fromToRotation(Vector3::forward(), f);
    r = r.normalized();
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. The second cross product covers a lying along the x axis.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // (sin, 1 + cos) of the full angle is proportional to (sin, cos) of the half angle. From x to
    // y this gives (0, 0, 1, 1), normalised to 90 degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(dot(*this, *this));
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion bb = b;
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one end keeps the blend on the shorter arc.
    if (d < 0.0f) {
        d = -d;
        bb = {-b.x, -b.y, -b.z, -b.w};
    }
    // Here theta is below about 1.8 degrees and dividing by its sine loses precision, so a
    // normalised straight blend stands in.
    if (d > 0.9995f) {
        return Quaternion{a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t,
                          a.w + (bb.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::clamp01(t);
    Quaternion bb = dot(a, b) < 0.0f ? Quaternion{-b.x, -b.y, -b.z, -b.w} : b;
    return Quaternion{a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t,
                      a.w + (bb.w - a.w) * t}
        .normalized();
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees. The
    // cut-off below also keeps acos within its domain.
    float d = std::fabs(dot(a, b));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // Ends 90 degrees apart with maxDegrees 30 give t = 1/3. Only the top is capped, so a negative
    // maxDegrees turns away from to.
    return slerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / a));
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of R = Ry * Rx * Rz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Beyond about 89.74 degrees of pitch, yaw and roll turn about nearly the same axis and cannot
    // be told apart.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ez = 0.0f;
        // Gimbal lock: fold the roll into the yaw.
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        float r = std::fmod(a, 360.0f);
        if (r < 0.0f) r += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
        if (r >= 360.0f) r -= 360.0f;
        return r;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace platform
