#pragma once
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Mathf.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

/// Static queries and settings of the current engine's PhysicsWorld. Queries see the poses last synced
/// (physics step or syncTransforms()); they may be called from any callback outside the backend.
class Physics {
public:
    /// Colliders overlapping the sphere, into a caller buffer (at most capacity); returns the count. No allocation.
    static int overlapSphere(const Vector3& center, float radius, Collider** results, int capacity,
                             LayerMask mask = LayerMask::everything(),
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Every collider overlapping the sphere, in the query's order.
    static std::vector<Collider*> overlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::everything(),
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// First hit along the ray (direction need not be unit); false when nothing is hit.
    static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, LayerMask mask = LayerMask::everything(),
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask mask = LayerMask::everything(),
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// First hit on the segment from start to end.
    static bool linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         LayerMask mask = LayerMask::everything(),
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// First hit of a sphere swept along direction; colliders overlapping the sphere at its start are not
    /// reported; a zero-length sweep reports nothing.
    static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask = LayerMask::everything(),
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Closest point on the collider to point (see Collider::closestPoint).
    static Vector3 closestPoint(const Vector3& point, const Collider& collider);
    /// For a loop over many results of a query that reads each one's transform: starts loading the results a few
    /// places after i and their transforms, so the loop does not wait for each. Changes nothing.
    static void prefetchResults(Collider* const* results, int count, int i);
    /// Pushes moved transforms to the world now, so queries see them before the next physics step.
    static void syncTransforms();
    /// Global trigger rule of queries using QueryTriggerInteraction::UseGlobal (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    /// World gravity (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
};

}  // namespace platform
