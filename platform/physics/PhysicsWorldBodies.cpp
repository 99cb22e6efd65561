/*
 * Manages the Bullet body behind each Rigidbody. addBody creates the state, links it to the
 * component and lets reconcile settle the object's parts; removeBody saves the velocities, unlinks
 * everything and reconciles the colliders left behind. Changed settings go through rebuildBody,
 * which takes the body out, sets it up again and normally puts it back. A body's origin lies at
 * its primary collider's offset from the object, so poses are converted in both directions. The
 * pose, velocity, force and sleep methods expect a registered body, since they use state_
 * unchecked.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
// Rigid bodies: joining and leaving the world, the shape they carry, and their pose, velocity and sleep.

namespace platform {

using namespace backend;

void backend::teleport(btDiscreteDynamicsWorld& world, btRigidBody& b, const btTransform& pose, bool updateBox) {
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    // Without a broadphase handle the body is not in the world, so there is no box or cached pair
    // to update.
    if (b.getBroadphaseHandle()) {
        if (updateBox) world.updateSingleAabb(&b);
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(),
                                                                            world.getDispatcher());
    }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto st = std::make_unique<RigidBodyState>();
    st->rb = &rb;
    // Mass and shape here only get the body constructed; rebuildBody replaces them. There is no
    // motion state, so poses are read from and written to the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl_->emptyShape);
    st->body = std::make_unique<btRigidBody>(info);
    st->body->setUserPointer(nullptr);
    st->body->setLinearVelocity(bt(rb.velocity_));
    st->body->setAngularVelocity(bt(rb.angularVelocity_));
    rb.world_ = this;
    rb.state_ = st.get();
    RigidBodyState* raw = st.get();
    raw->index = impl_->bodies.size();
    impl_->bodies.push_back(std::move(st));
    // The body enters the world once, with the shape the object's colliders give it.
    rebuildBody(*raw, false);
    // This comes after rb.state_ is set, because relist skips a body without it.
    PhysicsRecord& obj = impl_->recordFor(rb.gameObject());
    impl_->relist(obj);
    reconcile(obj);
    if (!raw->inWorld) rebuildBody(*raw);
    // A move asked for while out of the world still happens at the next step.
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) queueMove(*raw);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    RigidBodyState* st = rb.state_;
    if (!st) return;
    // Kept on the component, so that addBody can give them to the next body.
    rb.velocity_ = fromBt(st->body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(st->body->getAngularVelocity());
    if (st->inWorld) impl_->world->removeRigidBody(st->body.get());
    st->inWorld = false;
    ColliderBody* primary = st->primary;
    if (primary) primary->carrier = nullptr;
    rb.world_ = nullptr;
    rb.state_ = nullptr;
    // Both lists hold plain pointers to the state, so it must leave them before unlist takes it
    // out of bodies.
    if (st->moveQueued) std::erase(impl_->moves, st);
    if (st->written) std::erase(impl_->written, st);
    impl_->setDynamic(*st, false);
    GameObject& go = rb.gameObject();
    PhysicsRecord* obj = Impl::recordOf(go);
    impl_->unlistPart(*obj, st);
    Impl::unlist(impl_->bodies, st);
    // Fetched again because unlistPart drops the record when the body was its last part.
    obj = Impl::recordOf(go);
    if (!obj) return;
    // The object's colliders fall back to static ones.
    for (const PhysicsRecord::Part& part : obj->parts) {
        ColliderBody* col = part.collider;
        if (col && col->inWorld && !col->collider->isTrigger()) {
            impl_->world->removeCollisionObject(col->object.get());
            col->inWorld = false;
        }
    }
    if (!go.isDestroyed()) reconcile(*obj);
}

void PhysicsWorld::rebuildBody(RigidBodyState& st, bool enter) {
    btRigidBody* b = st.body.get();
    Rigidbody& rb = *st.rb;
    if (st.inWorld) impl_->world->removeRigidBody(b);
    st.inWorld = false;
    btCollisionShape* shape = st.primary ? st.primary->shape.get() : &impl_->emptyShape;
    b->setCollisionShape(shape);
    b->setUserPointer(st.primary ? st.primary->collider : nullptr);
    // The index is the primary collider's place in the colliders list, which unlistCollider
    // updates when that collider moves; -1 means no collider.
    b->setUserIndex(st.primary ? static_cast<int>(st.primary->index) : -1);
    bool kinematic = rb.isKinematic();
    st.kinematic = kinematic;
    impl_->setDynamic(st, !kinematic);
    // Bullet's flag still holds the previous kind here, as it is rewritten further down; testing
    // it later would miss the change from kinematic to dynamic.
    if (b->isKinematicObject() && !kinematic) {
        // The velocity a kinematic body got from its scripted motion must not launch it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Bullet treats zero mass as immovable, so a dynamic body gets at least 1e-4.
    float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (st.primary && shape->isConvex()) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    b->setMassProps(mass, inertia);
    b->updateInertiaTensor();
    // setMassProps marks a body of zero mass as static, so the flags are cleared after it, leaving
    // a kinematic body with the kinematic flag alone.
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    int bodyFlags = b->getFlags();
    if (rb.useGravity()) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b->setFlags(bodyFlags);
    const Transform& t = rb.transform();
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    // The offset turns with the object: at (1, 0, 0), turned 90 degrees about z, an offset of (0,
    // 2, 0) becomes (-2, 0, 0) and puts the body at (-1, 0, 0). bodyPose subtracts the same term
    // to get back.
    btTransform pose(bt(t.rotation()), bt(t.position() + t.rotation() * offset));
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    if (enter) {
        int group = kinematic ? kKinematic : kDynamic;
        impl_->world->addRigidBody(b, group, maskOf(group));
        st.inWorld = true;
    }
    if (kinematic) {
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Must be forced: a plain state change is ignored while deactivation is disabled, which
        // would leave a formerly kinematic body unable to sleep.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    // Bullet stores gravity as a force scaled by mass, so this has to follow setMassProps.
    b->setGravity(rb.useGravity() ? bt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::queueMove(RigidBodyState& st) {
    // The flag keeps a body in the list once, however many moves are asked for before the step.
    if (st.moveQueued) return;
    st.moveQueued = true;
    impl_->moves.push_back(&st);
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (rb.state_) rebuildBody(*rb.state_);
}

void PhysicsWorld::bodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) const {
    const RigidBodyState& st = *rb.state_;
    const btTransform& w = st.body->getWorldTransform();
    rotation = fromBt(w.getRotation());
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    position = fromBt(w.getOrigin()) - rotation * offset;
}

void PhysicsWorld::setBodyPose(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    RigidBodyState& st = *rb.state_;
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    teleport(*impl_->world, *st.body, btTransform(bt(rotation), bt(position + rotation * offset)));
    rb.transform().setPositionAndRotation(position, rotation);
    // computeGeometry reads the transform, so the transform must be set first.
    if (st.primary) setGeometry(*st.primary, st.primary->collider->computeGeometry());
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
    const btRigidBody& b = *rb.state_->body;
    return fromBt(angular ? b.getAngularVelocity() : b.getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, bool angular, const Vector3& v) {
    btRigidBody& b = *rb.state_->body;
    if (angular) b.setAngularVelocity(bt(v));
    else b.setLinearVelocity(bt(v));
    // Setting a velocity does not wake a body by itself.
    if (!rb.isKinematic()) b.activate(true);
}

void PhysicsWorld::addBodyForce(Rigidbody& rb, const Vector3& force, int mode) {
    btRigidBody& b = *rb.state_->body;
    btVector3 f = bt(force);
    switch (static_cast<Rigidbody::ForceMode>(mode)) {
        case Rigidbody::ForceMode::Force: b.applyCentralForce(f); break;
        case Rigidbody::ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case Rigidbody::ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
        // Multiplying by mass cancels Bullet's division: an acceleration of 2 on mass 4 is applied
        // as force 8. A kinematic body has zero inverse mass and gets no force.
        case Rigidbody::ForceMode::Acceleration:
            b.applyCentralForce(f * (b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f));
            break;
    }
    b.activate(true);
}

void PhysicsWorld::setBodySleeping(Rigidbody& rb, bool sleeping) {
    btRigidBody& b = *rb.state_->body;
    // A kinematic body keeps its state with deactivation disabled; sleeping would overwrite it.
    if (rb.isKinematic()) return;
    if (sleeping) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ISLAND_SLEEPING);
    } else {
        b.activate(true);
    }
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
    // A body that Bullet has merely marked as ready to sleep still counts as awake.
    return rb.state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
