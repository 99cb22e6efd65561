#pragma once
#include "platform/core/Vector3.h"

namespace platform {

class Component;

/// Moves the character that owns a component: through the object's character controller when one is on and
/// enabled (collide and slide), otherwise by moving the transform freely.
class CharacterMotion {
public:
    /// Applies `delta` (world units) to the character of `owner`.
    static void apply(Component& owner, const Vector3& delta);
};

}  // namespace platform
