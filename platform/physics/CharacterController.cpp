/*
 * Hands each move to the physics world and keeps the flags and velocity it reports; also describes
 * the controller as a capsule along local y.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

CollisionFlags CharacterController::move(const Vector3& motion) {
    PhysicsWorld* w = world();
    // This return leaves the stored flags and velocity as the last completed move set them.
    if (!w || !isActiveAndEnabled()) return CollisionFlags::None;
    Vector3 v;
    collisionFlags_ = w->moveCharacter(*this, motion, v);
    velocity_ = v;
    return collisionFlags_;
}

Collider::Geometry CharacterController::computeGeometry() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Geometry g;
    g.kind = Geometry::Kind::Capsule;
    g.center = t.transformPoint(center);
    g.rotation = t.rotation();
    g.axis = 1;
    g.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    // At scale 1, height 2 and radius 0.5 give 0.5; at y scale 0.25 the clamp gives 0.
    g.halfSegment = std::max(0.0f, std::fabs(height) * std::fabs(s.y) * 0.5f - g.radius);
    return g;
}

}  // namespace platform
