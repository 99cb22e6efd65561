/*
 * Computes the sphere's world-space geometry from its local centre and radius and the object's
 * transform.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

Collider::Geometry SphereCollider::computeGeometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Geometry g;
    g.kind = Geometry::Kind::Sphere;
    g.center = t.transformPoint(center);
    g.rotation = t.rotation();
    // Absolute values keep a mirrored scale from giving a negative radius: 0.5 under scale (1, -3,
    // 2) becomes 1.5.
    g.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return g;
}

}  // namespace platform
