#pragma once
#include <cstddef>
#include <memory>

#include "platform/physics/ColliderBody.h"

namespace platform {

class Rigidbody;

/// Backend record of a rigid body.
struct RigidBodyState {
    Rigidbody* rb = nullptr;
    std::size_t index = 0;  // place in the world's list
    std::unique_ptr<btRigidBody> body;
    ColliderBody* primary = nullptr;  // collider whose shape the body carries
    bool inWorld = false;
    bool kinematic = false;   // as the body was last built
    bool written = false;     // pose written to the transform by this step
    bool moveQueued = false;  // in the world's list of bodies with a move for the next step
    long dynamicIndex = -1;   // place in the world's list of dynamic bodies, or -1
};

inline btCollisionObject* ColliderBody::active() const {
    return carrier ? static_cast<btCollisionObject*>(carrier->body.get()) : object.get();
}

}  // namespace platform
