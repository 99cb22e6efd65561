#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// A UI image: a tint and a fill fraction (bars, timers).
class Image : public Component {
public:
    /// Tint.
    Color color = Color::white;
    /// Shown fraction, 0..1.
    float fillAmount = 1;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
