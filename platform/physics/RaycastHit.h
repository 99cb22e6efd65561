#pragma once
#include "platform/core/Vector3.h"

namespace platform {

class Collider;
class Transform;

/// The result of a ray, line or sphere cast: where and what was hit.
struct RaycastHit {
    /// World point of contact.
    Vector3 point;
    /// Surface normal at the point (unit length, facing the caster).
    Vector3 normal;
    /// Distance travelled along the cast direction to the hit.
    float distance = 0;
    /// The collider hit; null when nothing was hit.
    Collider* collider = nullptr;
    /// Transform of the hit collider's object, or null.
    Transform* transform() const;
};

}  // namespace platform
