#pragma once
#include <utility>

#include "platform/core/Prefetch.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Broadphase candidates whose boxes touch an AABB; the caller does the exact test. Run it with visit(): in a crowd
/// every candidate's proxy, object and record are cache misses, so candidates are gathered a batch at a time and
/// each level is loaded for the whole batch before the next (the loads overlap instead of waiting one by one).
/// fn still sees every candidate once, in the broadphase's order; `ahead` is given each one's user index first,
/// to fetch what fn will read.
template <class F, class Ahead>
struct AabbVisitor : btBroadphaseAabbCallback {
    static constexpr int kBatch = 32;
    F fn;
    Ahead ahead;
    const btBroadphaseProxy* proxies[kBatch];
    int pending = 0;

    AabbVisitor(F f, Ahead a) : fn(std::move(f)), ahead(std::move(a)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        prefetch(proxy);
        proxies[pending++] = proxy;
        if (pending == kBatch) flush();
        return true;
    }
    void flush() {
        const btCollisionObject* objects[kBatch];
        for (int i = 0; i < pending; ++i) objects[i] = static_cast<const btCollisionObject*>(proxies[i]->m_clientObject);
        for (int i = 0; i < pending; ++i) ahead(objects[i]->getUserIndex());
        for (int i = 0; i < pending; ++i) fn(objects[i]);
        pending = 0;
    }
    /// Every candidate of the box, then the last partial batch.
    void visit(btBroadphaseInterface& broadphase, const btVector3& min, const btVector3& max) {
        broadphase.aabbTest(min, max, *this);
        flush();
    }
};

}  // namespace platform::backend
