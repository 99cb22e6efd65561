#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center{0, 0, 0};
    /// Radius before scale.
    float radius = 0.5f;

    Geometry computeGeometry() const override;
};

}  // namespace platform
