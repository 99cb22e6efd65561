#pragma once
// Internal to the physics world.
#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Bullet's dynamics world, except that a body leaves its list of moving bodies by the place it was stored at
/// (kept in the body's third user index) instead of by a search from the front, so removing every body is
/// linear. The list is changed by the same swap with the last body that Bullet does, so it ends up identical.
class IndexedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    void notePlace(btRigidBody* body);
};

}  // namespace platform::backend
