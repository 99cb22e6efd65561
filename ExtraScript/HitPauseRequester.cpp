/*
 * Passes a hit on to the hit pause controller with this component's own duration, looking the
 * controller up anew on each request.
 */
#include "ExtraScript/HitPauseRequester.h"

#include "ExtraScript/HitPauseController.h"

void HitPauseRequester::RequestHitPause() {
    if (HitPauseController* controller = HitPauseController::Instance.get()) controller->TriggerHitPause(hitPauseDuration);
}

bool HitPauseRequester::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<HitPauseRequester, 1> ops{{{{"RequestHitPause", &HitPauseRequester::RequestHitPause}}}};
    return ops.call(this, name);
}
