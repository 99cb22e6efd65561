/*
 * Forwards static physics calls to the PhysicsWorld of the current engine, looked up anew at each
 * call, so nothing is cached between engines. On the way it turns away rays too short to have a
 * direction, makes a segment into a ray of limited length, and grows a buffer until a query fits.
 * closestPoint goes straight to the collider, and prefetchResults needs no world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Prefetch.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
PhysicsWorld& world() { return Engine::current("physics (Physics)").service<PhysicsWorld>(); }
}  // namespace

int Physics::overlapSphere(const Vector3& center, float radius, Collider** results, int capacity, LayerMask mask,
                           QueryTriggerInteraction q) {
    return world().overlapSphere(center, radius, results, capacity, mask, q);
}

std::vector<Collider*> Physics::overlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
    PhysicsWorld& w = world();
    std::vector<Collider*> out(16);
    for (;;) {
        // A count below the capacity proves that nothing was cut off. Exactly 16 hits in 16 places
        // cannot be told from more, so the query runs again with 64, then 256.
        int n = w.overlapSphere(center, radius, out.data(), static_cast<int>(out.size()), mask, q);
        if (n < static_cast<int>(out.size())) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        // The buffer was full: there may be more, so ask again with room to spare.
        out.resize(out.size() * 4);
    }
}

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction q) {
    // The test is on the squared length, so directions shorter than about 1e-6 count as no hit.
    if (direction.sqrMagnitude() < 1e-12f) return false;
    return world().raycast(Ray(origin, direction), hit, maxDistance, mask, q);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    return world().raycast(ray, hit, maxDistance, mask, q);
}

bool Physics::linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction q) {
    Vector3 d = end - start;
    float len = d.magnitude();
    if (len < 1e-6f) return false;
    // The length limits the cast, so a collider beyond end is not reported.
    return world().raycast(Ray(start, d), hit, len, mask, q);
}

bool Physics::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    return world().sphereCast(origin, radius, direction, hit, maxDistance, mask, q);
}

void Physics::prefetchResults(Collider* const* results, int count, int i) {
    // The collider first, its transform once the collider is there.
    constexpr int kFar = 8, kNear = 4;
    if (i + kFar < count) prefetch(results[i + kFar]);
    // Taking the transform's address reads the collider, which was requested four iterations
    // earlier: at i = 4 this touches results[8], prefetched at i = 0.
    if (i + kNear < count) prefetch(&results[i + kNear]->transform());
}

Vector3 Physics::closestPoint(const Vector3& point, const Collider& collider) { return collider.closestPoint(point); }

void Physics::syncTransforms() { world().syncTransforms(); }

bool Physics::queriesHitTriggers() { return world().queriesHitTriggers(); }

void Physics::setQueriesHitTriggers(bool on) { world().setQueriesHitTriggers(on); }

Vector3 Physics::gravity() { return world().gravity(); }

void Physics::setGravity(const Vector3& g) { world().setGravity(g); }

}  // namespace platform
