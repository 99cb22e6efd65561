#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider: a segment along one local axis, swept by a sphere.
class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center{0, 0, 0};
    /// Radius before scale.
    float radius = 0.5f;
    /// Total height including both caps, before scale (never less than twice the radius in effect).
    float height = 2.0f;
    /// Local axis of the capsule: 0 x, 1 y, 2 z.
    int direction = 1;

    Geometry computeGeometry() const override;
};

}  // namespace platform
