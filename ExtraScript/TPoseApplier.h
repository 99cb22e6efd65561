#pragma once
#include "platform/core/Component.h"

/// Kept for the scenes that carry it; its steps are empty, so it has no effect.
class TPoseApplier : public platform::Component {
public:
    void onStart() override;
    void onUpdate() override;
};
