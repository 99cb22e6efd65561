#pragma once
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderBody;

/// Base of every collider. A collider joins its engine's PhysicsWorld in its creation step and leaves it when it
/// stops being live (switched off, object deactivated or destroyed), which also ends its trigger pairs.
/// Its layer is its object's layer; its pose follows its object (see Physics::syncTransforms()). Colliders of one
/// object never collide with or trigger each other.
class Collider : public Component {
public:
    /// World geometry as the physics world last took it (set at registration, refresh and transform sync).
    struct Geometry {
        enum class Kind { Sphere, Box, Capsule, ConvexMesh, TriangleMesh };
        Kind kind = Kind::Sphere;
        /// World centre of the shape (meshes: the object's position).
        Vector3 center;
        /// World rotation of the shape.
        Quaternion rotation;
        /// Box half sizes, scale applied.
        Vector3 halfExtents;
        /// Sphere and capsule radius, scale applied.
        float radius = 0;
        /// Capsule: half the distance between the two cap centres.
        float halfSegment = 0;
        /// Capsule axis in the shape's frame: 0 x, 1 y, 2 z.
        int axis = 1;
        /// Meshes: the object's scale, baked into the vertices.
        Vector3 scale{1, 1, 1};
    };

    Collider() = default;
    ~Collider() override;

    /// Trigger colliders report overlaps through onTriggerEnter/onTriggerExit and stop nothing.
    bool isTrigger() const { return isTrigger_; }
    /// Switches the trigger flag; takes effect in the world at once.
    void setTrigger(bool trigger);
    /// The rigid body on this collider's own object, or null (the collider is then static).
    Rigidbody* attachedRigidbody() const;
    /// Closest point on (or in) this collider to p; a point inside gives itself; a non-convex mesh gives p back.
    /// Uses the pose last synced to the world; an unregistered collider gives p back.
    Vector3 closestPoint(const Vector3& p) const;
    /// Ray against this collider only (front faces of meshes; a ray starting inside a convex shape misses it).
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    /// Centre and half size of the world-aligned box around the collider (zero when unregistered).
    Vector3 boundsCenter() const;
    Vector3 boundsExtents() const;
    /// Re-reads the public settings (and the object's scale and pose) after they changed.
    void refresh();
    /// Same as refresh().
    void syncShape() { refresh(); }

    /// The geometry the world uses for this collider.
    const Geometry& geometry() const { return geometry_; }
    /// Computes the geometry from the current settings and transform (used by the world when it syncs).
    virtual Geometry computeGeometry() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    /// The world this collider is registered in, or null.
    PhysicsWorld* world() const { return world_; }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Geometry geometry_;
    PhysicsWorld* world_ = nullptr;  // set while registered
    ColliderBody* body_ = nullptr;   // the world's record, opaque here
};

}  // namespace platform
