#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace platform {

/// A UI option list with one selected index.
class Dropdown : public Component {
public:
    /// Option captions in list order; edit through addOptions/clearOptions, or directly followed by
    /// refreshShownValue.
    std::vector<std::string> options;
    /// Raised with the new index when setValue changes the value.
    EventHook<int> onValueChanged;

    /// Selected index (0 when there are no options).
    int value() const { return value_; }
    /// Selects an index clamped to the options; raises onValueChanged only when the value changes.
    void setValue(int index);
    /// Selects an index clamped to the options without raising onValueChanged.
    void setValueWithoutNotify(int index);
    /// Removes every option; the value goes to 0 without a notification.
    void clearOptions();
    /// Appends options and refreshes the caption.
    void addOptions(const std::vector<std::string>& more);
    /// Updates the caption to the selected option.
    void refreshShownValue();
    /// The caption shown: the selected option's text, empty when there is none.
    const std::string& captionText() const { return caption_; }

private:
    int clampIndex(int index) const;

    int value_ = 0;
    std::string caption_;
};

}  // namespace platform
