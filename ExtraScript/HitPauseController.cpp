#include "ExtraScript/HitPauseController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using platform::Time;

void HitPauseController::onCreate() {
    if (Instance && Instance.get() != this) {
        gameObject().engine().destroy(gameObject());
        return;
    }
    Instance = this;
    originalTimeScale = 1.0f;
    Time::setTimeScale(1.0f);
}

void HitPauseController::onDisable() { Time::setTimeScale(1.0f); }

void HitPauseController::TriggerHitPause(float duration) {
    if (hitPauseCoroutine.isSet()) {
        pauseEndTime = std::max(pauseEndTime, Time::unscaledTime() + duration);
        return;
    }
    // An inactive controller has had its disable step already: were it destroyed before the pause ran out, the
    // routine would be stopped with nothing left to lift the freeze.
    if (!gameObject().activeInHierarchy()) return;
    originalTimeScale = Time::timeScale();
    Time::setTimeScale(slowedTimeScale);
    pauseEndTime = Time::unscaledTime() + duration;
    hitPauseCoroutine = startRoutine(HitPauseRoutine());
}

platform::Routine HitPauseController::HitPauseRoutine() {
    // A routine the engine stops (object deactivated or destroyed) must not leave a handle behind that turns
    // every later request into an extension of a pause that no longer runs; the disable step has already
    // put the time scale back to 1.
    struct EmptyHandleOnStop {
        HitPauseController* self;
        bool finished = false;
        ~EmptyHandleOnStop() {
            if (!finished) self->hitPauseCoroutine.reset();
        }
    } guard{this};
    while (Time::unscaledTime() < pauseEndTime) co_await platform::nextFrame();
    Time::setTimeScale(originalTimeScale);
    hitPauseCoroutine.reset();
    guard.finished = true;
}
