#pragma once
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

/// The engine's text forms of numbers and vectors, used by log lines and labels.
struct TextFormat {
    /// Default text form of a single-precision number: shortest round-trip digits ("1.5", "999", "1E-05").
    static std::string number(float v);
    /// Default text form of a double-precision number.
    static std::string number(double v);
    /// Fixed decimals ("{0:F2}" style), rounding half away from zero on the decimal value.
    static std::string fixed(float v, int decimals);
    /// "(x, y, z)" with two decimals each.
    static std::string vector(const Vector3& v);
    static std::string quaternion(const Quaternion& q);
};

}  // namespace platform
