#pragma once
#include <utility>
#include <vector>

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
    /// Every candidate of the box, then the last partial batch. The walk is Bullet's own aabbTest (its first tree,
    /// then its second, depth first, the second child before the first), with both children fetched when they are
    /// pushed, so the first child is in cache when the walk comes back to it. `stack` is kept by the caller.
    void visit(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
               std::vector<const btDbvtNode*>& stack) {
        const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            stack.clear();
            stack.push_back(tree.m_root);
            do {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (!Intersect(n->volume, bounds)) continue;
                if (n->isinternal()) {
                    prefetch(n->childs[0]);
                    prefetch(n->childs[1]);
                    stack.push_back(n->childs[0]);
                    stack.push_back(n->childs[1]);
                } else {
                    process(static_cast<const btDbvtProxy*>(n->data));
                }
            } while (!stack.empty());
        }
        flush();
    }
};

}  // namespace platform::backend
