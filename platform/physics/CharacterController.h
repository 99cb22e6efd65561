#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

namespace platform {

/// An upright capsule moved only by move(): collide-and-slide against non-trigger colliders, with a skin gap,
/// steps up to stepOffset and a depenetration pass. It is a capsule collider for queries and triggers while live;
/// switched off, move() does nothing and others do not see it.
/// Colliders on objects under it in the hierarchy (what it carries) never block it.
/// With a Rigidbody on the same object: the controller's sweeps ignore every collider of its object, and no two
/// colliders of one object collide, so the two never push each other. A dynamic body keeps simulating (gravity,
/// its velocity, pushes from other bodies) and the object moves by both: the body's step, then each move().
/// Make the body kinematic when the controller alone decides the motion.
class CharacterController : public Collider {
public:
    /// Capsule radius before scale.
    float radius = 0.5f;
    /// Capsule height including the caps, before scale.
    float height = 2.0f;
    /// Capsule centre in the object's local frame.
    Vector3 center{0, 0, 0};
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;
    /// Highest ledge the controller climbs without a jump.
    float stepOffset = 0.3f;
    /// Steepest walkable slope in degrees.
    float slopeLimit = 45.0f;

    /// Moves by `motion` (world units), sliding along what it hits; returns the sides that touched.
    CollisionFlags move(const Vector3& motion);
    /// True when the last move touched ground below.
    bool isGrounded() const { return hasFlag(collisionFlags_, CollisionFlags::Below); }
    /// Flags of the last move.
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    /// Velocity of the last move (distance moved over the frame delta).
    Vector3 velocity() const { return velocity_; }

    Geometry computeGeometry() const override;

private:
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace platform
