/*
 * Maps linear progress to eased progress with one closed formula per curve.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

float evaluateEase(Ease ease, float t) {
    // NaN or infinite progress counts as finished and gives the end value 1.
    t = std::isfinite(t) ? Mathf::clamp01(t) : 1.0f;
    constexpr float halfPi = Mathf::PI * 0.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InQuad: return t * t;
        // The two halves meet at t = 0.5, where both formulas give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(Mathf::PI * t));
        case Ease::OutSine: return std::sin(t * halfPi);
        case Ease::InSine: return 1.0f - std::cos(t * halfPi);
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
    }
    return t;
}

}  // namespace platform
