#include "ExtraScript/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using platform::Random;

void CameraShake::onStart() { originalPosition = transform().position(); }

void CameraShake::ShakeCamera() {
    if (isShaking) return;
    startRoutine(ShakeCoroutine());
}

platform::Routine CameraShake::ShakeCoroutine() {
    // A shake the engine stops (object deactivated or destroyed) ends as a finished one does: back at rest
    // and idle, so the flag cannot refuse every later shake.
    struct EndOnStop {
        CameraShake* self;
        ~EndOnStop() {
            if (!self->isDestroyed()) self->transform().setPosition(self->originalPosition);
            self->isShaking = false;
        }
    } guard{this};
    float elapsed = 0.0f;
    isShaking = true;
    while (elapsed < shakeDuration) {
        float dx = Random::range(-shakeAmount, shakeAmount);
        float dy = Random::range(-shakeAmount, shakeAmount);
        transform().setPosition(originalPosition + platform::Vector3(dx, dy, 0.0f));
        elapsed += platform::Time::deltaTime() * shakeSpeed;
        co_await platform::nextFrame();
    }
}

bool CameraShake::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<CameraShake, 1> ops{{{{"ShakeCamera", &CameraShake::ShakeCamera}}}};
    return ops.call(this, name);
}
