#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

struct RigidBodyState;

/// Backend record of a collider: its shape and its own collision object (used unless a rigid body carries it).
struct ColliderBody {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    std::size_t index = 0;  // place in the world's list
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;  // the mesh shape does not own it
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool character = false;  // the collider is a character controller
    RigidBodyState* carrier = nullptr;
    Collider::Geometry built;  // dimensions the shape was built with
    Vector3 offset;            // shape centre in the object's rotated frame (rigid body pose <-> object pose)

    btCollisionObject* active() const;

    /// Re-reads the shape centre's offset from the object's pose and the collider's geometry.
    void computeOffset() {
        const Transform& t = collider->transform();
        offset = Quaternion::inverse(t.rotation()) * (collider->geometry().center - t.position());
    }
};

}  // namespace platform
