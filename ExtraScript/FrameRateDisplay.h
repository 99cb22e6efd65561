#pragma once
#include "ExtraScript/SetupWarnings.h"
#include "ExtraScript/UnshownRateWarning.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// Sets a fixed frame-rate target at start and shows a smoothed count measured on scaled frame time.
class FrameRateDisplay : public platform::Component {
public:
    platform::Ref<platform::Text> fpsText;
    int fps_val = 60;

    void onStart() override;
    void onUpdate() override;

private:
    float deltaTime = 0;
    UnshownRateWarning unshown_;
    SetupWarnings warnings_;
};
