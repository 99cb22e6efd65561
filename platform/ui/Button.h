#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace platform {

/// A UI button; scenes and tests press it with click().
class Button : public Component {
public:
    /// Raised by click().
    EventHook<> onClick;

    /// Raises onClick when the button is enabled and its object active; otherwise does nothing.
    void click();
};

}  // namespace platform
