#pragma once
#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Deepest real contact (distance <= 0) between a query object and others.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d > 0) return 0;
        touching = true;
        if (d < deepest) {
            deepest = d;
            // The normal on B points from B toward A.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

}  // namespace platform::backend
