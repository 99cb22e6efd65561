/*
 * Holds the two longer vector computations: slerp() turns the direction and blends the length
 * separately, while smoothDamp() advances a spring by one time step and keeps its state between
 * calls in the caller's velocity.
 */
#include "platform/core/Vector3.h"

namespace platform {

Vector3 Vector3::slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return lerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float d = Mathf::clamp(dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d) * t;
    // What remains of nb at right angles to na. Once scaled to unit length, cos and sin of theta
    // sweep from na towards nb: halfway from (1, 0, 0) to (0, 3, 0) gives a 45 degree direction of
    // length 2.
    Vector3 rel = nb - na * d;
    float rl = rel.magnitude();
    if (rl < 1e-6f) {
        if (d > 0.0f) return lerpUnclamped(a, b, t);
        // Opposite directions: turn about any perpendicular axis.
        Vector3 axis = std::fabs(na.x) < 0.9f ? cross(na, right()) : cross(na, up());
        rel = axis.normalized();
    } else {
        rel = rel / rl;
    }
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::lerpUnclamped(la, lb, t);
}

Vector3 Vector3::smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // With maxSpeed 10 and smoothTime 0.5, a gap longer than 5 is treated as 5.
    change = clampMagnitude(change, maxSpeed * smoothTime);
    Vector3 t = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = t + (change + temp) * e;
    // A positive dot product means the step went past the target as seen from current, so it lands
    // there and stops.
    if (dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}

}  // namespace platform
