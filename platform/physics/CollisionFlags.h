#pragma once

namespace platform {

/// Which sides of a character controller touched something during its last move (bit set).
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

/// Union of two flag sets.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
/// Intersection of two flag sets.
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
/// True when every flag of `flag` is in `set`.
constexpr bool hasFlag(CollisionFlags set, CollisionFlags flag) { return (set & flag) == flag && flag != CollisionFlags::None; }

}  // namespace platform
