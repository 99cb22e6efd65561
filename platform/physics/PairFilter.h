#pragma once
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// Group and mask as Bullet tests them, and never two colliders of one object: a character controller and a
/// rigid body on the same object would otherwise push each other apart for ever.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Collider* a = colliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = colliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !a || !b || &a->gameObject() != &b->gameObject();
    }
};

}  // namespace platform::backend
