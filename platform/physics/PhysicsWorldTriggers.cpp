#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
// Trigger pairs: found from the dispatcher's manifolds after each step, diffed against the previous step, and
// delivered from a buffered list after the step.

namespace platform {

using namespace backend;

void PhysicsWorld::updateTriggers() {
    auto& next = impl_->nextPairs;
    next.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        Collider* c0 = colliderOf(m->getBody0());
        Collider* c1 = colliderOf(m->getBody1());
        if (!c0 || !c1 || !c0->body_ || !c1->body_) continue;
        if (!c0->isTrigger() && !c1->isTrigger()) continue;
        if (&c0->gameObject() == &c1->gameObject()) continue;
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        ColliderBody* a = c0->body_;
        ColliderBody* b = c1->body_;
        if (a->serial > b->serial) std::swap(a, b);
        next.push_back({a->serial, b->serial, a, b});
    }
    // The narrowphase skips pairs of two sleeping objects: those keep their state.
    for (const auto& p : impl_->pairs)
        if (!p.ca->active()->isActive() && !p.cb->active()->isActive()) next.push_back(p);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());

    auto& prev = impl_->pairs;
    std::size_t i = 0, j = 0;
    while (i < prev.size() || j < next.size()) {
        if (j == next.size() || (i < prev.size() && prev[i] < next[j])) {
            impl_->events.push_back({prev[i].ca->collider, prev[i].cb->collider, false});
            ++i;
        } else if (i == prev.size() || next[j] < prev[i]) {
            impl_->events.push_back({next[j].ca->collider, next[j].cb->collider, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    prev.swap(next);
}

namespace {
void sendTrigger(GameObject& go, Collider& other, bool enter) {
    if (go.isDestroyed()) return;
    const auto& comps = go.components();
    const ComponentCallback callback = enter ? ComponentCallback::TriggerEnter : ComponentCallback::TriggerExit;
    for (std::size_t k = 0; k < comps.size(); ++k) {
        Component* c = comps[k].get();
        if (!c->overrides(callback) || !c->isActiveAndEnabled()) continue;
        if (enter) c->onTriggerEnter(other);
        else c->onTriggerExit(other);
        if (go.isDestroyed()) return;
    }
}
}  // namespace

void PhysicsWorld::deliverEvents() {
    // A shutting-down engine calls no game code beyond disable and destroy steps; the other side may be gone.
    if (engine().shuttingDown()) {
        impl_->events.clear();
        return;
    }
    if (impl_->delivering) return;
    impl_->delivering = true;
    // Callbacks may add events (colliders switched off or destroyed); they are delivered in this same loop.
    // An event already started reaches both sides, and a leave follows it if a side goes meanwhile.
    for (std::size_t i = 0; i < impl_->events.size(); ++i) {
        Impl::Event e = impl_->events[i];
        impl_->pendingFrom = i + 1;
        // The trigger's object hears first, then the other's; of two triggers, the one registered first.
        const bool swap = e.b->isTrigger() && !e.a->isTrigger();
        Collider& first = swap ? *e.b : *e.a;
        Collider& second = swap ? *e.a : *e.b;
        sendTrigger(first.gameObject(), second, e.enter);
        sendTrigger(second.gameObject(), first, e.enter);
    }
    impl_->events.clear();
    impl_->pendingFrom = 0;
    impl_->delivering = false;
}

}  // namespace platform
