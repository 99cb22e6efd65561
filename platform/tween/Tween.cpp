/*
 * Forwards static calls to the current engine's TweenSystem. Starting a tween goes through
 * service, which supplies the system, while killing and counting only look for an existing one and
 * return 0 without it.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

TweenHandle Tween::moveTo(Transform& transform, const Vector3& target, float durationOrSpeed, bool speedBased,
                          Ease ease) {
    float duration = durationOrSpeed;
    // A distance of 10 at speed 4 gives 2.5 seconds. The distance is measured once, here, and the
    // speed test keeps zero out of the division.
    if (speedBased) duration = durationOrSpeed > 0.0f ? Vector3::distance(transform.position(), target) / durationOrSpeed : 0.0f;
    return Engine::current("tweens (Tween)").service<TweenSystem>().startMove(transform, target, duration, ease);
}

TweenHandle Tween::rotateTo(Transform& transform, const Quaternion& target, float duration, Ease ease) {
    return Engine::current("tweens (Tween)").service<TweenSystem>().startRotate(transform, target, duration, ease);
}

int Tween::killAll(Transform& transform) {
    Engine* e = Engine::currentOrNull();
    TweenSystem* s = e ? e->findService<TweenSystem>() : nullptr;
    return s ? s->killAll(transform) : 0;
}

int Tween::activeCount(const Transform& transform) {
    Engine* e = Engine::currentOrNull();
    TweenSystem* s = e ? e->findService<TweenSystem>() : nullptr;
    return s ? s->activeCount(transform) : 0;
}

}  // namespace platform
