#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

/// Slows the whole game for a while (time scale and physics step together), then ramps back to normal speed.
/// All of its timing runs on the unscaled clock, so the slow motion does not stretch itself.
class SlowMotionController : public platform::Component {
public:
    float slowMotionTimeScale = 0.2f;
    float slowMotionDuration = 5.0f;
    float recoverySpeed = 1.0f;

    /// Starts slow motion unless it counts as running.
    void ActivateSlowMotion();

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;
    bool callOperation(std::string_view name) override;

    bool slowMotionActive() const { return isSlowMotionActive; }

private:
    void DeactivateSlowMotion();
    platform::Routine RestoreTimeScale();

    float normalTimeScale = 1.0f;
    float normalFixedDeltaTime = 0.0f;
    bool isSlowMotionActive = true;
    float slowMotionEndTime = 0.0f;
    /// An activation's slow scale is in force: its end has not been reached (the start-up state does not count).
    bool slowedByActivation_ = false;
};
