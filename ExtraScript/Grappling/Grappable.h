#pragma once
#include "platform/core/Component.h"

/// Marks an object whose colliders the aimed grapple may take when it asks for marked targets.
/// Editor menu: "Grapple/Grappleable (Marker)".
class Grappleable : public platform::Component {
public:
    bool receivesCallbacks() const override { return false; }
};
