/*
 * Ties game objects to their Bullet counterparts. An object with registered parts has one
 * PhysicsRecord, reached through its transform: recordFor creates it, relist fills it from the
 * components, and unlistPart drops it with its last part. The colliders and queries lists run in
 * parallel, so one index serves both and is repeated in Bullet's user index. Removing a collider
 * moves the last one into its place, so an index must not be kept across a removal.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/IndexedDynamicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using namespace backend;

PhysicsWorld::Impl::Impl() {
    world = std::make_unique<IndexedDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    // Bullet then sorts the overlapping pairs before handling them, so their order does not depend
    // on how the pair cache was filled.
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static objects are kept asleep and updated by hand, so a step costs by the moving objects.
    world->setForceUpdateAllAabbs(false);
    walk.reserve(128);  // deeper than the trees of any of our worlds
}

PhysicsWorld::Impl::~Impl() {
    // The world owns nothing; take everything out before the records go.
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        // The components may outlive the world, so their pointers into it are cleared.
        b->rb->world_ = nullptr;
        b->rb->state_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->inWorld) world->removeCollisionObject(c->object.get());
        c->collider->world_ = nullptr;
        c->collider->body_ = nullptr;
    }
    for (auto& r : records) r->transform->setPhysicsRecord(nullptr);
    // Destroyed here, while the dispatcher, broadphase and solver it points to still exist.
    world.reset();
}

RigidBodyState* PhysicsRecord::body() const {
    RigidBodyState* first = nullptr;
    for (const Part& p : parts)
        if (p.body && (!first || p.body->index < first->index)) first = p.body;
    return first;
}

PhysicsRecord& PhysicsWorld::Impl::recordFor(GameObject& go) {
    if (PhysicsRecord* rec = recordOf(go)) return *rec;
    auto rec = std::make_unique<PhysicsRecord>();
    rec->transform = &go.transform();
    rec->index = records.size();
    go.transform().setPhysicsRecord(rec.get());
    records.push_back(std::move(rec));
    return *records.back();
}

// Lists a collider or body only once its body_ or state_ is set, so callers set that pointer
// first.
void PhysicsWorld::Impl::relist(PhysicsRecord& rec) {
    rec.parts.clear();
    for (auto& comp : rec.transform->gameObject().components()) {
        if (auto* col = dynamic_cast<Collider*>(comp.get())) {
            if (!col->body_) continue;
            rec.parts.push_back({col->body_, nullptr});
        } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
            if (rb->state_) rec.parts.push_back({nullptr, rb->state_});
        }
    }
    pickCharacter(rec);
}

// The part is matched by address alone. When the last part goes, the record goes too, so callers
// must fetch it again afterwards instead of using rec.
void PhysicsWorld::Impl::unlistPart(PhysicsRecord& rec, const void* part) {
    rec.parts.eraseIf([part](const PhysicsRecord::Part& p) { return p.collider == part || p.body == part; });
    if (rec.parts.empty()) {
        rec.transform->setPhysicsRecord(nullptr);
        unlist(records, &rec);
        return;
    }
    pickCharacter(rec);
}

void PhysicsWorld::Impl::unlistCollider(ColliderBody* rec) {
    std::size_t i = rec->index;
    // With five colliders, removing index 1 moves number 4 into place 1. Its record, its Bullet
    // object and the body carrying its shape must all learn the new index, or hits would be read
    // from the wrong query record. The last collider needs no move.
    if (i + 1 != colliders.size()) {
        colliders[i] = std::move(colliders.back());
        queries[i] = queries.back();
        ColliderBody& moved = *colliders[i];
        moved.index = i;
        moved.object->setUserIndex(static_cast<int>(i));
        if (moved.carrier) moved.carrier->body->setUserIndex(static_cast<int>(i));
    }
    colliders.pop_back();
    queries.pop_back();
}

void PhysicsWorld::objectChanged(GameObject& object) {
    PhysicsRecord* rec = Impl::recordOf(object);
    if (!rec) return;
    for (const PhysicsRecord::Part& p : rec->parts)
        if (p.collider) Impl::readObject(impl_->queries[p.collider->index], object);
}

void PhysicsWorld::setGeometry(ColliderBody& rec, const Collider::Geometry& g) {
    rec.collider->geometry_ = g;
    // The query record repeats the centre, radius and sphere test from the geometry, so both
    // copies must change together.
    QueryRecord& q = impl_->queries[rec.index];
    q.center = g.center;
    q.radius = g.radius;
    q.sphere = g.kind == Collider::Geometry::Kind::Sphere;
}

void PhysicsWorld::Impl::pickCharacter(PhysicsRecord& rec) {
    rec.character = nullptr;
    for (const PhysicsRecord::Part& p : rec.parts) {
        if (p.collider && p.collider->character) {
            rec.character = static_cast<CharacterController*>(p.collider->collider);
            return;
        }
    }
}

// The block pool goes in before the first Bullet object, so every block Bullet takes is one it can reuse.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : EngineService(engine), impl_((BulletBlockPool::install(), std::make_unique<Impl>())) {
    impl_->world->setGravity(bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

CharacterController* PhysicsWorld::characterOn(const GameObject& go) {
    PhysicsRecord* rec = Impl::recordOf(go);
    return rec ? rec->character : nullptr;
}

void PhysicsWorld::setGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world->setGravity(bt(g));
    // Bodies without gravity keep theirs at zero (the world call resets every body).
    for (auto& b : impl_->bodies)
        if (!b->rb->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}

}  // namespace platform
