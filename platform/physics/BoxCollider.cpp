/*
 * Builds a world-space box from the collider's local settings and its object's transform.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

Collider::Geometry BoxCollider::computeGeometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Geometry g;
    g.kind = Geometry::Kind::Box;
    g.center = t.transformPoint(center);
    g.rotation = t.rotation();
    // A mirrored scale still gives positive halves: size 2 at scale -3 gives 3.
    g.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return g;
}

}  // namespace platform
