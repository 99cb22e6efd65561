#pragma once
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace platform {

/// A screen-space marker (a reticle, a prompt) placed at a screen point.
class ScreenRect : public Component {
public:
    /// Screen point in pixels (origin bottom left).
    Vector2 position;
    /// Size in pixels.
    Vector2 size;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
