#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// A set of layers (bit i = layer i). Empty by default, as scenes set masks explicitly.
struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
    static constexpr LayerMask everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask of(int layer) { return LayerMask(1u << layer); }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    /// Layer number of a name in the layer table, or -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    /// Mask of the named layers (unknown names are ignored).
    static LayerMask getMask(std::initializer_list<std::string_view> names);
    /// Names a layer in the table (scenes and tests set up their layers).
    static void setLayerName(int layer, std::string name);
    static void resetLayerNames();
};

}  // namespace platform
