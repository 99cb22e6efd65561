/*
 * Builds the Bullet shape for a collider's geometry and keeps its ColliderBody, its query record
 * and the object's record in step as colliders register, change or go. Adding and refreshing build
 * the shape first and then call reconcile, which picks the one collider that the object's rigid
 * body carries and enters the rest as static collision objects. A collider with a carrier has no
 * object of its own in the world; inWorld tracks that object. Shapes are replaced only while the
 * objects that use them are out of the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
// Colliders joining, leaving and changing in the world, and the sorting of an object's colliders between its
// rigid body and collision objects of their own.

namespace platform {

using namespace backend;

namespace {

// Builds from the collider's stored geometry, so setGeometry must have run first. On a rebuild the
// old shape is destroyed here while rec.object still points to it, so the caller must call
// setCollisionShape before the object is used again.
void buildShape(ColliderBody& rec) {
    const Collider::Geometry& g = rec.collider->geometry();
    rec.meshInterface.reset();
    switch (g.kind) {
        case Collider::Geometry::Kind::Sphere:
            rec.shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f));
            break;
        case Collider::Geometry::Kind::Box:
            // The box margin lies inside the half extents, so faces stay exact.
            rec.shape = std::make_unique<btBoxShape>(bt(g.halfExtents));
            // The margin is cut from the half extents to form the box's core, so it must not
            // exceed the thinnest one: half extents of 1, 0.01 and 1 get a margin of 0.01 instead
            // of 0.04.
            rec.shape->setMargin(std::min({0.04f, g.halfExtents.x, g.halfExtents.y, g.halfExtents.z}));
            break;
        case Collider::Geometry::Kind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps: a
            // halfSegment of 0.5 and a radius of 0.5 give h = 1 for a capsule 2 long overall.
            float r = std::max(g.radius, 1e-4f), h = 2.0f * g.halfSegment;
            if (g.axis == 0) rec.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (g.axis == 2) rec.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else rec.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case Collider::Geometry::Kind::ConvexMesh:
        case Collider::Geometry::Kind::TriangleMesh: {
            auto* mesh = static_cast<const MeshCollider*>(rec.collider);
            const auto& verts = mesh->vertices();
            rec.meshVertices.clear();
            for (const Vector3& v : verts) {
                Vector3 s = Vector3::scale(v, g.scale);
                rec.meshVertices.insert(rec.meshVertices.end(), {s.x, s.y, s.z});
            }
            if (g.kind == Collider::Geometry::Kind::ConvexMesh || verts.empty()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < verts.size(); ++i)
                    hull->addPoint(btVector3(rec.meshVertices[3 * i], rec.meshVertices[3 * i + 1],
                                             rec.meshVertices[3 * i + 2]),
                                   false);
                if (verts.empty()) hull->addPoint(btVector3(0, 0, 0), false);
                // A hull's margin lies outside it; queries want the exact hull.
                hull->setMargin(0);
                hull->recalcLocalAabb();
                rec.shape = std::move(hull);
                break;
            }
            rec.meshIndices.clear();
            const auto& tris = mesh->triangles();
            int n = static_cast<int>(verts.size());
            // Stops before an incomplete last triple: seven indices give the triangles starting at
            // 0 and 3, and the seventh is ignored.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                // Triangles naming missing vertices are dropped rather than read out of range.
                if (tris[i] < 0 || tris[i] >= n || tris[i + 1] < 0 || tris[i + 1] >= n || tris[i + 2] < 0 ||
                    tris[i + 2] >= n)
                    continue;
                rec.meshIndices.insert(rec.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
            }
            if (rec.meshIndices.empty()) {
                rec.shape = std::make_unique<btSphereShape>(1e-4f);
                break;
            }
            // Bullet does not copy these arrays: the interface points into meshIndices and
            // meshVertices, and the shape points to the interface. All three must stay in place
            // while the shape is in use.
            rec.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                n, rec.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshInterface.get(), true);
            break;
        }
    }
    // syncObject compares fresh geometry with this copy and calls refreshCollider when the
    // dimensions differ.
    rec.built = g;
}

int ownGroupOf(const ColliderBody& rec, bool onBodyObject) {
    if (rec.collider->isTrigger()) return kTrigger;
    if (rec.character) return kCharacter;
    return onBodyObject ? kAttached : kStatic;
}
}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
    if (c.body_) return;
    auto rec = std::make_unique<ColliderBody>();
    rec->collider = &c;
    rec->serial = impl_->nextSerial++;
    rec->character = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.world_ = this;
    c.body_ = rec.get();
    // Both lists grow by one in this call, so the index names the ColliderBody and its QueryRecord
    // alike. The object's user index carries it to queryOf.
    rec->index = impl_->colliders.size();
    QueryRecord& q = impl_->queries.emplace_back();
    q.collider = &c;
    q.trigger = c.isTrigger();
    Impl::readObject(q, c.gameObject());
    setGeometry(*rec, c.computeGeometry());
    buildShape(*rec);
    rec->computeOffset();
    rec->object = std::make_unique<btCollisionObject>();
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setUserPointer(&c);
    rec->object->setUserIndex(static_cast<int>(rec->index));
    rec->object->setWorldTransform(poseOf(c.geometry_));
    impl_->colliders.push_back(std::move(rec));
    PhysicsRecord& obj = impl_->recordFor(c.gameObject());
    impl_->relist(obj);
    reconcile(obj);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderBody* rec = c.body_;
    if (!rec) return;
    // Leaves of every pair this collider is part of. An enter nobody has heard yet is withdrawn instead, so no
    // callback meets a collider that is already gone.
    auto& pairs = impl_->pairs;
    auto& events = impl_->events;
    for (const auto& p : pairs) {
        if (p.ca != rec && p.cb != rec) continue;
        // The search starts at pendingFrom, so an erase cannot shift events that have already been
        // delivered or are being delivered.
        auto pending = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(impl_->pendingFrom), events.end(),
                                    [&p](const Impl::Event& e) {
                                        return e.enter && e.a == p.ca->collider && e.b == p.cb->collider;
                                    });
        if (pending != events.end()) events.erase(pending);
        else events.push_back({p.ca->collider, p.cb->collider, false});
    }
    std::erase_if(pairs, [rec](const Impl::Pair& p) { return p.ca == rec || p.cb == rec; });

    if (rec->inWorld) impl_->world->removeCollisionObject(rec->object.get());
    rec->inWorld = false;
    RigidBodyState* carrier = rec->carrier;
    rec->carrier = nullptr;
    c.body_ = nullptr;
    c.world_ = nullptr;
    GameObject& go = c.gameObject();
    if (carrier) {
        carrier->primary = nullptr;
        // The body of a destroyed object leaves next: it is not put back in the world meanwhile.
        rebuildBody(*carrier, !go.isDestroyed());
    }
    PhysicsRecord* obj = Impl::recordOf(go);
    // The record's part points at rec, so it goes first. unlistCollider then drops the owning
    // pointer, and rec must not be used after it.
    impl_->unlistPart(*obj, rec);
    impl_->unlistCollider(rec);
    // Looked up again because unlistPart removes the record along with its last part, which would
    // leave the earlier pointer dangling.
    obj = Impl::recordOf(go);
    if (obj && !go.isDestroyed()) reconcile(*obj);
    deliverEvents();
}

void PhysicsWorld::refreshCollider(Collider& c) {
    ColliderBody* rec = c.body_;
    if (!rec) return;
    if (rec->inWorld) impl_->world->removeCollisionObject(rec->object.get());
    rec->inWorld = false;
    RigidBodyState* carrier = rec->carrier;
    // The carrier's body uses this shape too, so it must also leave the world before buildShape
    // destroys the old one.
    if (carrier && carrier->inWorld) {
        impl_->world->removeRigidBody(carrier->body.get());
        carrier->inWorld = false;
    }
    impl_->queries[rec->index].trigger = c.isTrigger();
    setGeometry(*rec, c.computeGeometry());
    buildShape(*rec);
    rec->computeOffset();
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setWorldTransform(poseOf(c.geometry_));
    if (carrier) rebuildBody(*carrier);
    // Puts a collider without a carrier back in the world. If a primary has just become a trigger,
    // this also picks the body's next primary and gives the trigger an object of its own.
    reconcile(*Impl::recordOf(c.gameObject()));
}

// The first part that is neither a trigger nor a character becomes the body's primary. With a
// trigger, a box and a sphere on an object with a rigid body, the box goes to the body, the
// trigger enters as kTrigger and the sphere as kAttached. A second call with nothing changed does
// nothing.
void PhysicsWorld::reconcile(PhysicsRecord& obj) {
    RigidBodyState* rbs = obj.body();
    if (rbs) {
        ColliderBody* want = nullptr;
        for (const PhysicsRecord::Part& part : obj.parts) {
            ColliderBody* col = part.collider;
            if (!col || col->collider->isTrigger() || col->character) continue;
            want = col;
            break;
        }
        if (rbs->primary != want) {
            if (rbs->primary) rbs->primary->carrier = nullptr;
            rbs->primary = want;
            if (want) {
                if (want->inWorld) impl_->world->removeCollisionObject(want->object.get());
                want->inWorld = false;
                want->carrier = rbs;
            }
            rebuildBody(*rbs);
        }
    }
    for (const PhysicsRecord::Part& part : obj.parts) {
        if (!part.collider) continue;
        ColliderBody& rec = *part.collider;
        // Group and flags are chosen only on entry, so an object already in the world keeps its
        // old ones. refreshCollider takes it out first for that reason.
        if (rec.carrier || rec.inWorld) continue;
        int group = ownGroupOf(rec, rbs != nullptr);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (group == kTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        // The pose comes before the add because Bullet computes the object's broadphase box when
        // it is added.
        rec.object->setWorldTransform(poseOf(rec.collider->geometry_));
        impl_->world->addCollisionObject(rec.object.get(), group, maskOf(group));
        // Triggers stay awake so their pairs are tested every step; other static objects sleep.
        rec.object->forceActivationState(group == kTrigger || group == kCharacter || group == kAttached
                                             ? DISABLE_DEACTIVATION
                                             : ISLAND_SLEEPING);
        rec.inWorld = true;
    }
}

// Works only for a registered collider, whose body_ holds the shape. The result follows the world
// axes: a box with half extents of 1 turned 45 degrees about y reaches about 1.41 along x and z.
void PhysicsWorld::colliderBounds(const Collider& c, Vector3& min, Vector3& max) const {
    btVector3 lo, hi;
    c.body_->shape->getAabb(poseOf(c.geometry_), lo, hi);
    min = fromBt(lo);
    max = fromBt(hi);
}

}  // namespace platform
