/*
 * Builds a world-space capsule along any of the three local axes from the collider's settings and
 * its object's transform.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

Collider::Geometry CapsuleCollider::computeGeometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(s[axis]);
    // The cross-section stays round, so the larger of the two other scales wins: axis 1 at scale
    // (2, 1, 3) gives 3.
    float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    Geometry g;
    g.kind = Geometry::Kind::Capsule;
    g.center = t.transformPoint(center);
    g.rotation = t.rotation();
    g.axis = axis;
    g.radius = std::fabs(radius) * across;
    // A height below twice the radius leaves a sphere.
    g.halfSegment = std::max(0.0f, std::fabs(height) * along * 0.5f - g.radius);
    return g;
}

}  // namespace platform
