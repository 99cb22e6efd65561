#include "ExtraScript/SlowMotionController.h"

#include "platform/core/Time.h"

using platform::Time;

void SlowMotionController::onCreate() { normalFixedDeltaTime = Time::fixedDeltaTime(); }

void SlowMotionController::onUpdate() {
    if (isSlowMotionActive && Time::unscaledTime() >= slowMotionEndTime) {
        isSlowMotionActive = false;
        slowedByActivation_ = false;
        startRoutine(RestoreTimeScale());
    }
}

void SlowMotionController::onDestroy() {
    // Nothing would end this slow motion any more (a scene change during a finisher); a running recovery
    // finishes by itself when its routine is stopped.
    if (!slowedByActivation_) return;
    slowedByActivation_ = false;
    Time::setTimeScale(normalTimeScale);
    Time::setFixedDeltaTime(normalFixedDeltaTime);
}

void SlowMotionController::ActivateSlowMotion() {
    if (isSlowMotionActive) return;
    // Only the per-frame step ends slow motion: started on a controller that gets no frame steps, the slow
    // scale would stay until someone switched it back on.
    if (!isActiveAndEnabled()) return;
    isSlowMotionActive = true;
    slowedByActivation_ = true;
    Time::setTimeScale(slowMotionTimeScale);
    Time::setFixedDeltaTime(normalFixedDeltaTime * Time::timeScale());
    slowMotionEndTime = Time::unscaledTime() + slowMotionDuration;
}

void SlowMotionController::DeactivateSlowMotion() {
    isSlowMotionActive = false;
    slowedByActivation_ = false;
    startRoutine(RestoreTimeScale());
}

platform::Routine SlowMotionController::RestoreTimeScale() {
    // Only this ramp brings the normal scale and step back; if the engine stops it (object deactivated or
    // destroyed), finish at once rather than leave the game slowed with nothing left to restore it.
    struct FinishOnStop {
        SlowMotionController* self;
        bool finished = false;
        ~FinishOnStop() {
            if (finished) return;
            Time::setTimeScale(self->normalTimeScale);
            Time::setFixedDeltaTime(self->normalFixedDeltaTime);
        }
    } guard{this};
    while (Time::timeScale() < normalTimeScale) {
        Time::setTimeScale(Time::timeScale() + Time::unscaledDeltaTime() * recoverySpeed);
        Time::setFixedDeltaTime(normalFixedDeltaTime * Time::timeScale());
        co_await platform::nextFrame();
    }
    Time::setTimeScale(normalTimeScale);
    Time::setFixedDeltaTime(normalFixedDeltaTime);
    guard.finished = true;
}

bool SlowMotionController::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<SlowMotionController, 1> ops{
        {{{"ActivateSlowMotion", &SlowMotionController::ActivateSlowMotion}}}};
    return ops.call(this, name);
}
