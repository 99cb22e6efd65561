#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

/// Jitters its object along world x and y around the position it had at start, for a time on the game
/// clock, then puts it back there.
class CameraShake : public platform::Component {
public:
    float shakeAmount = 0.1f;
    float shakeDuration = 1.0f;
    float shakeSpeed = 10.0f;

    /// Starts a shake unless one runs.
    void ShakeCamera();

    void onStart() override;
    bool callOperation(std::string_view name) override;

    bool shaking() const { return isShaking; }

private:
    platform::Routine ShakeCoroutine();

    platform::Vector3 originalPosition{};
    bool isShaking = false;
};
