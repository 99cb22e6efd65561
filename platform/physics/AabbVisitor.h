#pragma once
#include <utility>

#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Broadphase candidates whose boxes touch an AABB; the caller does the exact test.
template <class F>
struct AabbVisitor : btBroadphaseAabbCallback {
    F fn;
    explicit AabbVisitor(F f) : fn(std::move(f)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace platform::backend
