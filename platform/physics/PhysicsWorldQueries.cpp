/*
 * Answers overlap, ray and sphere-cast queries against the registered colliders, plus ray and
 * closest-point tests on a single mesh collider. The world-wide queries look up each candidate's
 * QueryRecord and drop it by layer mask and trigger setting before any exact test. overlapSphere
 * and raycast then run that test per candidate, while sphereCast leaves it to Bullet's convex
 * sweep. The walk stack and the exclusion list are scratch storage in Impl, shared between calls
 * and valid only during one query.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/physics/AabbVisitor.h"
#include "platform/physics/ClosestConvexHit.h"
#include "platform/physics/ContactCollector.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RayVisitor.h"
// Queries: Bullet's broadphase picks the candidates, in its order; the exact tests are ours where Bullet's are
// not exact enough.

namespace platform {

using namespace backend;

namespace {
// Collider::closestPoint's sphere case, in place: most candidates of a crowd are spheres.
bool sphereTouches(const Vector3& sphereCenter, float sphereRadius, const Vector3& center, float radius) {
    // Finds the point of the first sphere nearest to the other centre and measures from there.
    // With radius 1 at the origin and radius 2 at (3, 0, 0), that point is (1, 0, 0), 2 away, and
    // exact touching counts. Coinciding centres return before the division by m.
    Vector3 v = center - sphereCenter;
    float m = v.magnitude();
    if (m <= sphereRadius) return true;
    Vector3 p = sphereCenter + v * (sphereRadius / m);
    return (p - center).sqrMagnitude() <= radius * radius;
}
}  // namespace

// Most shapes compare the distance to their closest point with the radius. A triangle mesh goes
// through Bullet's contact test instead and must be registered, since that test needs c.body_.
bool PhysicsWorld::overlapsSphere(const Collider& c, const Vector3& center, float radius) const {
    using Kind = Collider::Geometry::Kind;
    const Collider::Geometry& g = c.geometry_;
    if (g.kind == Kind::Sphere && c.world_) return sphereTouches(g.center, g.radius, center, radius);
    if (g.kind != Kind::TriangleMesh) {
        Vector3 p = c.closestPoint(center);
        return (p - center).sqrMagnitude() <= radius * radius;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    ContactCollector cb;
    cb.self = &probe;
    impl_->world->contactPairTest(&probe, c.body_->active(), cb);
    return cb.touching;
}

int PhysicsWorld::overlapSphere(const Vector3& center, float radius, Collider** results, int capacity, LayerMask mask,
                                QueryTriggerInteraction q) const {
    if (!results || capacity <= 0 || !(radius >= 0.0f)) return 0;
    bool triggers = hitsTriggers(q);
    int count = 0;
    // The box only gathers candidates; the exact test drops those in its corners. With radius 1, a
    // tiny collider at (0.9, 0.9, 0) is inside the box but about 1.27 from the centre.
    btVector3 c = bt(center), r(radius, radius, radius);
    // The record alone decides for a sphere; other shapes are tested on the collider.
    auto visit = [&](const btCollisionObject* o) {
        // Once results is full, further candidates are ignored, so the ones kept are the first
        // met, not the nearest.
        if (count >= capacity) return;
        const QueryRecord* rec = impl_->queryOf(o);
        if (!rec || !rec->passes(mask, triggers)) return;
        if (rec->sphere ? sphereTouches(rec->center, rec->radius, center, radius)
                        : overlapsSphere(*rec->collider, center, radius))
            results[count++] = rec->collider;
    };
    auto ahead = [this](int i) { impl_->prefetchQuery(i); };
    AabbVisitor<decltype(visit), decltype(ahead)> cb(visit, ahead);
    cb.visit(impl_->broadphase, c - r, c + r, impl_->walk);
    return count;
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction q) const {
    // The negated comparison also turns away NaN. An infinite distance passes and is cut to
    // kLongestCast below.
    if (!(maxDistance > 0.0f) || ray.direction.sqrMagnitude() < 0.5f) return false;
    float len = std::min(maxDistance, kLongestCast);
    bool triggers = hitsTriggers(q);
    btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * len);
    bool found = false;
    float best = len;
    RaycastHit tmp;
    auto visit = [&](const btCollisionObject* o) {
        const QueryRecord* rec = impl_->queryOf(o);
        if (!rec || !rec->passes(mask, triggers)) return;
        Collider* col = rec->collider;
        // best shrinks with each nearer hit and limits the next test, so candidates may come in
        // any order. The !found case admits a first hit at exactly the full length, and on a tie
        // the earlier hit stays.
        if (col->raycast(ray, tmp, best) && (!found || tmp.distance < best)) {
            best = tmp.distance;
            hit = tmp;
            found = true;
        }
    };
    RayVisitor<decltype(visit)> cb(from, to, visit);
    impl_->broadphase.rayTest(from, to, cb);
    return found;
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction q) const {
    Vector3 dir = direction.normalized();
    if (!(maxDistance > 0.0f) || dir.sqrMagnitude() < 0.5f) return false;
    if (!(radius > 0.0f)) return raycast(Ray(origin, dir), hit, maxDistance, mask, q);
    float len = std::min(maxDistance, kLongestCast);
    bool triggers = hitsTriggers(q);
    // A hit at the start would end Bullet's search, so what the sphere already overlaps is left out first.
    auto& excluded = impl_->excluded;
    // The list is reused between casts, so leftovers from the last one would wrongly hide
    // colliders from this one.
    excluded.clear();
    {
        btVector3 c = bt(origin), r(radius, radius, radius);
        auto visit = [&](const btCollisionObject* o) {
            const QueryRecord* rec = impl_->queryOf(o);
            if (rec && rec->passes(mask, triggers) && overlapsSphere(*rec->collider, origin, radius))
                excluded.push_back(rec->collider);
        };
        auto ahead = [this](int i) { impl_->prefetchQuery(i); };
        AabbVisitor<decltype(visit), decltype(ahead)> cb(visit, ahead);
        cb.visit(impl_->broadphase, c - r, c + r, impl_->walk);
    }
    struct Sweep : ClosestConvexHit {
        const Impl* impl;
        LayerMask mask;
        bool triggers;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const QueryRecord* rec = impl->queryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!rec || !rec->passes(mask, triggers)) return false;
            return std::find(impl->excluded.begin(), impl->excluded.end(), rec->collider) == impl->excluded.end();
        }
    } cb;
    cb.impl = impl_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    btSphereShape shape(radius);
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + dir * len));
    impl_->world->convexSweepTest(&shape, from, to, cb);
    if (!cb.hitObject) return false;
    hit.collider = colliderOf(cb.hitObject);
    // This is how far the sphere's centre travels before contact, not the distance to hit.point: a
    // fraction of 0.25 over a len of 10 gives 2.5.
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = fromBt(cb.point);
    hit.normal = fromBt(cb.normal).normalized();
    return true;
}

bool PhysicsWorld::meshRaycast(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!c.body_) return false;
    float len = std::min(maxDistance, kLongestCast);
    btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * len);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Convex meshes are tested with Bullet's GJK ray cast. Triangle meshes skip back faces, so a
    // ray coming from behind a triangle passes through it.
    cb.m_flags = c.geometry_.kind == Collider::Geometry::Kind::ConvexMesh
                     ? btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest
                     : btTriangleRaycastCallback::kF_FilterBackfaces;
    btCollisionObject* o = c.body_->active();
    // Tests this one object without the broadphase, so no layer, trigger or activity filter
    // applies here.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), o, o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = ray.origin + ray.direction * hit.distance;
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.collider = const_cast<Collider*>(&c);
    return true;
}

Vector3 PhysicsWorld::meshClosestPoint(const Collider& c, const Vector3& p) const {
    // The solver handles only convex shapes, so for a concave mesh or an unregistered collider the
    // point itself comes back.
    if (!c.body_ || !c.body_->shape->isConvex()) return p;
    btGjkEpaSolver2::sResults res;
    const btCollisionObject* o = c.body_->active();
    btScalar d = btGjkEpaSolver2::SignedDistance(bt(p), 0, static_cast<const btConvexShape*>(o->getCollisionShape()),
                                                 o->getWorldTransform(), res);
    // A point inside or on the hull is its own closest point. SIMD_INFINITY is Bullet's answer
    // when the solver finds no result, and p is returned then too.
    if (res.status != btGjkEpaSolver2::sResults::Separated || !(d > 0) || d == SIMD_INFINITY) return p;
    return fromBt(res.witnesses[0]);
}

}  // namespace platform
