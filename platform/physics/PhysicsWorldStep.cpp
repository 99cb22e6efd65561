#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
// Keeping the world in step with the transforms, and the physics step itself.

namespace platform {

using namespace backend;

void PhysicsWorld::syncObject(Transform& t) {
    auto* obj = static_cast<PhysicsRecord*>(t.physicsRecord());
    if (!obj) return;
    auto leaveBox = [this](const btCollisionObject& o) { return impl_->boxesFromStep && o.isActive(); };
    // The parts do not change during the walk: a refresh rebuilds shapes, not the list.
    for (std::size_t i = 0; i < obj->parts.size(); ++i) {
        const PhysicsRecord::Part part = obj->parts[i];
        if (ColliderBody* rec = part.collider) {
            Collider* col = rec->collider;
            Collider::Geometry g = col->computeGeometry();
            if (!sameDims(g, rec->built)) {
                refreshCollider(*col);
                continue;
            }
            setGeometry(*rec, g);
            rec->computeOffset();
            if (rec->carrier) {
                btRigidBody& b = *rec->carrier->body;
                if (!rec->carrier->written) teleport(*impl_->world, b, poseOf(g), !leaveBox(b));
            } else {
                rec->object->setWorldTransform(poseOf(g));
                if (rec->inWorld && !leaveBox(*rec->object)) impl_->world->updateSingleAabb(rec->object.get());
            }
        } else if (RigidBodyState* st = part.body) {
            if (st->primary || st->written) continue;
            teleport(*impl_->world, *st->body, btTransform(bt(t.rotation()), bt(t.position())), !leaveBox(*st->body));
        }
    }
}

void PhysicsWorld::syncTree(Transform& t) {
    if (t.gameObject().isDestroyed()) return;
    syncObject(t);
    for (Transform* child : t.children()) syncTree(*child);
}

void PhysicsWorld::syncTransforms() {
    Transform::drainMoved([this](Transform& t) { syncTree(t); });
}

void PhysicsWorld::physicsStep(float dt) {
    // A step of (nearly) zero length does not run, and so updates no box.
    impl_->boxesFromStep = !btFuzzyZero(dt);
    syncTransforms();
    impl_->boxesFromStep = false;
    // Moves are applied in the world's order of bodies, whatever order they were asked in.
    auto& moves = impl_->moves;
    std::sort(moves.begin(), moves.end(), [](const RigidBodyState* a, const RigidBodyState* b) {
        return a->index < b->index;
    });
    for (RigidBodyState* st : moves) {
        Rigidbody& rb = *st->rb;
        st->moveQueued = false;
        btTransform cur = st->body->getWorldTransform();
        Vector3 offset = st->primary ? st->primary->offset : Vector3::zero();
        Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : fromBt(cur.getRotation());
        Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : fromBt(cur.getOrigin()) - fromBt(cur.getRotation()) * offset;
        btTransform target(bt(q), bt(p + q * offset));
        // A kinematic body reaches the target through the step (it gets the velocity to push others).
        if (rb.isKinematic()) st->body->setWorldTransform(target);
        else teleport(*impl_->world, *st->body, target);
        st->written = true;  // the transform follows after the step
        impl_->written.push_back(st);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    moves.clear();
    impl_->world->stepSimulation(dt, 0);
    updateTriggers();
    // Only awake dynamic bodies and moved ones have a new pose: kinematic bodies go only where they are put.
    // They are written in the world's order of bodies.
    auto& due = impl_->due;
    due.assign(impl_->written.begin(), impl_->written.end());
    for (RigidBodyState* st : impl_->dynamics)
        if (!st->written && st->body->isActive()) due.push_back(st);
    std::sort(due.begin(), due.end(), [](const RigidBodyState* a, const RigidBodyState* b) {
        return a->index < b->index;
    });
    for (RigidBodyState* st : due) {
        if (!st->inWorld) continue;
        const btTransform& w = st->body->getWorldTransform();
        Quaternion q = fromBt(w.getRotation());
        Vector3 offset = st->primary ? st->primary->offset : Vector3::zero();
        st->rb->transform().setPositionAndRotation(fromBt(w.getOrigin()) - q * offset, q);
        if (!st->written) {
            st->written = true;
            impl_->written.push_back(st);
        }
    }
    // Other colliders under moved bodies follow; the bodies themselves are already where Bullet put them.
    syncTransforms();
    for (RigidBodyState* st : impl_->written) st->written = false;
    impl_->written.clear();
    deliverEvents();
}

}  // namespace platform
