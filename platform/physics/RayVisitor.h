/*
 * Feeds each broadphase candidate of a ray segment to a caller's functor, after the constructor
 * sets up the ray data Bullet's box test reads.
 */
#pragma once
#include <utility>

#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Broadphase candidates whose boxes touch a ray; the caller does the exact test.
template <class F>
struct RayVisitor : btBroadphaseRayCallback {
    F fn;
    RayVisitor(const btVector3& from, const btVector3& to, F f) : fn(std::move(f)) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // With dir of unit length this is the segment's length: from (0,0,0) to (0,0,5) gives 5.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace platform::backend
