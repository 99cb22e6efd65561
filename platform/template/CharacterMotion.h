#pragma once
#include "platform/core/Vector3.h"

namespace platform {

class Component;

/// Moves the character that owns a component: through the object's character controller when one is live
/// (enabled on an active object; the first such, added or enabled at any time), otherwise by moving the transform
/// freely.
class CharacterMotion {
public:
    /// Applies `delta` (world units) to the character of `owner`.
    static void apply(Component& owner, const Vector3& delta);
};

}  // namespace platform
