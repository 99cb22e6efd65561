#pragma once
#include <cstddef>

#include "platform/physics/PhysicsPartList.h"

namespace platform {

class CharacterController;
class Transform;

/// The physics world's record of one game object: its registered colliders and rigid bodies, in the order of the
/// object's components. The object's transform points at it, so a sync reaches them without any lookup. Kept up
/// to date when a collider or body joins or leaves the world (created, enabled, disabled, destroyed).
struct PhysicsRecord {
    using Part = PhysicsPart;

    PhysicsPartList parts;  // first: the sync reads it for every moved object
    Transform* transform = nullptr;
    std::size_t index = 0;  // place in the world's list
    /// The first registered character controller among the parts, or null.
    CharacterController* character = nullptr;

    /// The body the object's colliders belong to: the earliest registered one in the world's list, or null.
    RigidBodyState* body() const;
};

}  // namespace platform
