#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

/// Jitters position and rotation around the pose captured when a shake is asked for, with a strength that
/// falls by a fixed amount every frame (frame time and time scale do not matter).
class CameraShakeAddon : public platform::Component {
public:
    float Intensity = 0.02f;
    float DecayTime = 0.001f;
    /// Request flag: a shake starts at the next per-frame step, which clears it.
    bool ShakeCamera = false;

    /// Captures the current pose and sets the strength to Intensity.
    void Shake();

    void onUpdate() override;
    bool callOperation(std::string_view name) override;

    float shakeStrength() const { return MainCamera_ShakeStrength; }

private:
    struct RotationComponents {
        float x = 0, y = 0, z = 0, w = 0;
    };
    platform::Vector3 MainCamera_OriginalPosition{};
    RotationComponents MainCamera_OriginalRotation{};
    float MainCamera_ShakeStrength = 0.0f;
};
