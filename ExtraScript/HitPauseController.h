#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

/// Scene singleton that freezes (or slows) the game clock for a moment when a blow lands, measured on the
/// unscaled clock, then writes back the time scale that was in force before. Requests during a pause extend it.
class HitPauseController : public platform::Component {
public:
    /// The controller that requesters use: the first live one; never cleared.
    static inline platform::Ref<HitPauseController> Instance;

    float slowedTimeScale = 0.0f;

    /// Starts a pause of `duration` unscaled seconds, or moves the running pause's end later.
    void TriggerHitPause(float duration);

    void onCreate() override;
    void onDisable() override;

    /// True while a pause routine runs (tests and the demo timeline read it).
    bool isPausing() const { return hitPauseCoroutine.isSet(); }

private:
    platform::Routine HitPauseRoutine();

    platform::RoutineHandle hitPauseCoroutine;
    float pauseEndTime = 0.0f;
    float originalTimeScale = 0.0f;
};
