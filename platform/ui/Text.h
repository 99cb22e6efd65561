#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// A UI text label; its scale is the object's transform localScale.
class Text : public Component {
public:
    std::string text;
    Color color = Color::white;
    int fontSize = 14;

    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
