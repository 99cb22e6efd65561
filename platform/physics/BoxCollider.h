#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box collider aligned with its object.
class BoxCollider : public Collider {
public:
    /// Centre in the object's local frame.
    Vector3 center{0, 0, 0};
    /// Full size along each local axis before scale.
    Vector3 size{1, 1, 1};

    Geometry computeGeometry() const override;
};

}  // namespace platform
