/*
 * Keeps a selected index and a cached caption in step with an option list.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace platform {

int Dropdown::clampIndex(int index) const {
    if (options.empty()) return 0;
    // With three options, 7 selects index 2 and -1 selects 0.
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    int v = clampIndex(index);
    if (v == value_) return;
    value_ = v;
    refreshShownValue();
    // Raised after the caption refresh, so listeners already read the new text.
    onValueChanged.invoke(v);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // Direct edits of options can leave value_ past the end; the caption is then emptied and the
    // index kept.
    if (value_ >= 0 && static_cast<std::size_t>(value_) < options.size())
        caption_ = options[static_cast<std::size_t>(value_)];
    else
        caption_.clear();
}

}  // namespace platform
