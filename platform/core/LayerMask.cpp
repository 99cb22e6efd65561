/*
 * Keeps one process-wide table of 32 layer names, filled with the defaults on first use, and scans
 * it to turn names into numbers or mask bits.
 */
#include "platform/core/LayerMask.h"

namespace platform {

namespace {
std::array<std::string, 32> defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = defaults();
    return n;
}
}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match layer 3 of the
    // defaults.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> list) {
    LayerMask m;
    for (auto s : list) {
        int l = nameToLayer(s);
        // With the default names, "Default" and "UI" set bits 0 and 5, giving 33. Shifting by -1
        // would be undefined.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::resetLayerNames() { names() = defaults(); }

}  // namespace platform
