#pragma once
#include "platform/core/Vector3.h"

namespace platform {

/// A half-line: origin and unit direction (normalised on construction).
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
