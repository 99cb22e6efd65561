/*
 * Turns floats, vectors and quaternions into text. The vector and quaternion forms are built from
 * fixed(), and both it and number() hand NaN and infinities to special() before any digits are
 * formatted.
 */
#include "platform/core/TextFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace platform {

namespace {
std::string upperExponent(std::string s) {
    auto e = s.find('e');
    if (e != std::string::npos) s[e] = 'E';
    return s;
}
std::string special(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}
}  // namespace

std::string TextFormat::number(float v) {
    if (!std::isfinite(v)) return special(v);
    return upperExponent(fmt::format("{}", v));
}

std::string TextFormat::number(double v) {
    if (!std::isfinite(v)) return special(v);
    return upperExponent(fmt::format("{}", v));
}

std::string TextFormat::fixed(float v, int decimals) {
    if (!std::isfinite(v)) return special(v);
    if (decimals < 0) decimals = 0;
    // Round the shortest decimal form half away from zero, as the engine's runtime does.
    double scale = std::pow(10.0, decimals);
    // Starting from the shortest digits makes 0.35f count as 0.35 rather than the stored
    // 0.34999999: with one decimal it scales to 3.5 and rounds to 0.4, not 0.3.
    double shortest = std::stod(fmt::format("{}", v));
    double r = std::round(shortest * scale) / scale;
    std::string s = fmt::format("{:.{}f}", r, decimals);
    // With two decimals, -0.001 rounds to "-0.00"; the sign is dropped so it prints as "0.00".
    if (s[0] == '-' && std::stod(s) == 0.0) s.erase(0, 1);
    return s;
}

std::string TextFormat::vector(const Vector3& v) {
    return "(" + fixed(v.x, 2) + ", " + fixed(v.y, 2) + ", " + fixed(v.z, 2) + ")";
}

std::string TextFormat::quaternion(const Quaternion& q) {
    return "(" + fixed(q.x, 5) + ", " + fixed(q.y, 5) + ", " + fixed(q.z, 5) + ", " + fixed(q.w, 5) + ")";
}

}  // namespace platform
