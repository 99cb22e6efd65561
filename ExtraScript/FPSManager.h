#pragma once
#include "ExtraScript/UnshownRateWarning.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

/// A frame-rate cap chosen from a dropdown (30, 60, 90, unlimited) and a smoothed count on unscaled time.
class FPSManager : public platform::Component {
public:
    // UI References (both optional)
    platform::Ref<platform::Text> fpsText;
    platform::Ref<platform::Dropdown> fpsDropdown;

    /// Applies the cap of a dropdown option index; other indices select nothing.
    void OnFPSDropdownChanged(int index);

    void onStart() override;
    void onUpdate() override;

private:
    void SetFPS(int targetFPS);
    void UnlockFPS();

    float deltaTime = 0;
    UnshownRateWarning unshown_;
};
