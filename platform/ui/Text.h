#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// A UI text label; its scale is the object's transform localScale.
class Text : public Component {
public:
    /// Shown text.
    std::string text;
    /// Text colour.
    Color color = Color::white;
    /// Size in points.
    int fontSize = 14;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
