#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

/// Names a weapon's grip points; either may be empty (a one-handed weapon sets one).
class WeaponIKTargets : public platform::Component {
public:
    platform::Ref<platform::Transform> rightHandIK;
    platform::Ref<platform::Transform> leftHandIK;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};
