#pragma once
#include "platform/physics/PhysicsBackend.h"

namespace platform::backend {

/// The nearest hit of a convex sweep, with its world normal and point; subclasses choose what it may hit.
struct ClosestConvexHit : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : hitObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

}  // namespace platform::backend
