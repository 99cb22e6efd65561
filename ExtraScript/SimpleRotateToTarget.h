#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

/// Turns the object toward a target handed over by a scene binding, in its per-frame step, at a fixed rate.
class SimpleRotateToTarget : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    /// Degrees per second.
    float rotationSpeed = 360.0f;

    /// Sets the target and starts (or redirects) the turn.
    void RotateNow(platform::Ref<platform::Transform> newTarget);

    void onUpdate() override;

private:
    bool shouldRotate = false;
};
