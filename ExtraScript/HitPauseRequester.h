#pragma once
#include <string_view>

#include "platform/core/Component.h"

/// Put wherever a hit is detected; scenes bind RequestHitPause to the hit's event.
class HitPauseRequester : public platform::Component {
public:
    /// Unscaled seconds of pause asked for (editor range 0 to 0.3).
    float hitPauseDuration = 0.1f;

    /// Asks the scene's hit pause controller for a pause of hitPauseDuration; nothing without a live one.
    void RequestHitPause();

    bool callOperation(std::string_view name) override;
};
