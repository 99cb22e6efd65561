#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

/// Static facade over the current engine's TweenSystem (created on first use). Tweens set world poses, advance
/// in the tween stage on scaled time, complete exactly at their target, and end when the target is destroyed.
class Tween {
public:
    /// Moves to target over durationOrSpeed seconds, or, when speedBased, at that speed (duration = distance /
    /// speed; a speed of 0 or less arrives on the first step).
    static TweenHandle moveTo(Transform& transform, const Vector3& target, float durationOrSpeed,
                              bool speedBased = false, Ease ease = Ease::OutQuad);
    /// Turns to target over duration seconds.
    static TweenHandle rotateTo(Transform& transform, const Quaternion& target, float duration,
                                Ease ease = Ease::OutQuad);
    /// Kills every tween of the transform without completing it; returns how many.
    static int killAll(Transform& transform);
    /// Number of running tweens of the transform (0 without an engine).
    static int activeCount(const Transform& transform);
};

}  // namespace platform
