#pragma once

namespace platform {

/// Easing curves of tweens.
enum class Ease { Linear, OutQuad, InQuad, InOutQuad, InOutSine, OutSine, InSine, OutCubic };

/// Eased progress of a curve at t (clamped to 0..1); 0 at t = 0 and 1 at t = 1 for every curve.
float evaluateEase(Ease ease, float t);

}  // namespace platform
