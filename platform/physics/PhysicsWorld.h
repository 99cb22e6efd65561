#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterController;
class Transform;
class GameObject;
struct RigidBodyState;
struct PhysicsRecord;
struct ColliderBody;

/// The engine's physics world (obtained by engine.service<PhysicsWorld>()). Each physics step it pushes moved
/// transforms to the backend, steps the simulation, writes dynamic bodies back to their transforms, then delivers
/// the trigger enter/leave pairs found in the step. Trigger callbacks never run inside the backend; they may
/// switch, destroy or move colliders (a removed collider's leaves are delivered at once; an enter of its that no
/// side has heard yet is withdrawn instead).
/// Queries see enabled colliders on active objects, in a stable order for the same world.
class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// One simulation step of dt seconds (the engine calls it after the components' physics steps).
    void physicsStep(float dt) override;

    /// Colliders overlapping the sphere, written into results (at most capacity); returns the count. No allocation.
    int overlapSphere(const Vector3& center, float radius, Collider** results, int capacity, LayerMask mask,
                      QueryTriggerInteraction q) const;
    /// First collider along the ray within maxDistance.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction q) const;
    /// First collider swept by the sphere; colliders overlapping it at the start are left out.
    bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction q) const;
    /// Pushes every moved transform's pose to the backend now.
    void syncTransforms();

    /// Global trigger rule of queries (default true: triggers are hit).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& g);

    /// The first live (registered) character controller on the object, or null; no lookup.
    static CharacterController* characterOn(const GameObject& go);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Impl;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void refreshCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    // Backend parts of the collider and body operations.
    bool meshRaycast(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) const;
    Vector3 meshClosestPoint(const Collider& c, const Vector3& p) const;
    void colliderBounds(const Collider& c, Vector3& min, Vector3& max) const;
    CollisionFlags moveCharacter(CharacterController& cc, const Vector3& motion, Vector3& velocity);
    void bodyChanged(Rigidbody& rb);
    void bodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) const;
    void setBodyPose(Rigidbody& rb, const Vector3& position, const Quaternion& rotation);
    Vector3 bodyVelocity(const Rigidbody& rb, bool angular) const;
    void setBodyVelocity(Rigidbody& rb, bool angular, const Vector3& v);
    void addBodyForce(Rigidbody& rb, const Vector3& force, int mode);
    void setBodySleeping(Rigidbody& rb, bool sleeping);
    bool bodySleeping(const Rigidbody& rb) const;
    void queueMove(RigidBodyState& st);
    void reconcile(PhysicsRecord& obj);
    /// Rebuilds the body from its settings and shape, and puts it in the world unless `enter` is false.
    void rebuildBody(RigidBodyState& st, bool enter = true);
    void syncObject(Transform& t);
    /// Takes a new world geometry for a registered collider (the collider's and its query record's copy).
    void setGeometry(ColliderBody& rec, const Collider::Geometry& g);
    void objectChanged(GameObject& object) override;
    void syncTree(Transform& t);
    void updateTriggers();
    void deliverEvents();
    bool overlapsSphere(const Collider& c, const Vector3& center, float radius) const;
    bool hitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    }

    std::unique_ptr<Impl> impl_;
    bool queriesHitTriggers_ = true;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace platform
