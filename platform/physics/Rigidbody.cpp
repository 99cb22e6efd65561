/*
 * Forwards a body's state and commands to the physics world while it is registered there, and
 * otherwise works from its own fields or the transform. world_ decides which: enabling asks the
 * engine's PhysicsWorld to add the body, and disabling or destruction asks it to remove it.
 * Velocities set outside the world wait in fields, while moves are stored as targets with a flag
 * for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody::~Rigidbody() {
    // A body can be destroyed while still registered, and the world must not keep a pointer to it.
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() { gameObject().engine().service<PhysicsWorld>().addBody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

Vector3 Rigidbody::velocity() const { return world_ ? world_->bodyVelocity(*this, false) : velocity_; }

void Rigidbody::setVelocity(const Vector3& v) {
    // Stored even while registered, but the getter then asks the world, so this field can lag
    // behind the simulated velocity.
    velocity_ = v;
    if (world_) world_->setBodyVelocity(*this, false, v);
}

Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->bodyVelocity(*this, true) : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (world_) world_->setBodyVelocity(*this, true, w);
}

void Rigidbody::setKinematic(bool kinematic) {
    // An unchanged value stops here, so the world is told only of real changes.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (world_) world_->bodyChanged(*this);
}

Vector3 Rigidbody::position() const {
    if (!world_) return transform().position();
    Vector3 p;
    Quaternion q;
    world_->bodyPose(*this, p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    if (!world_) return transform().rotation();
    Vector3 p;
    Quaternion q;
    world_->bodyPose(*this, p, q);
    return q;
}

// The other half of the pose comes from the transform: it matches the body after every step, and holds a move
// made since then that the next step would apply, which the body's own pose would undo.
void Rigidbody::setPosition(const Vector3& p) {
    if (world_) world_->setBodyPose(*this, p, transform().rotation());
    else transform().setPosition(p);
}

void Rigidbody::setRotation(const Quaternion& q) {
    // Only the world path normalizes here; the transform receives q as given.
    if (world_) world_->setBodyPose(*this, transform().position(), q.normalized());
    else transform().setRotation(q);
}

void Rigidbody::movePosition(const Vector3& p) {
    // The target and flag are set even outside the world, but only a registered body is queued,
    // since state_ is the world's record.
    hasMovePosition_ = true;
    movePosition_ = p;
    if (world_) world_->queueMove(*state_);
}

void Rigidbody::moveRotation(const Quaternion& q) {
    hasMoveRotation_ = true;
    moveRotation_ = q.normalized();
    if (world_) world_->queueMove(*state_);
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (world_) {
        world_->addBodyForce(*this, force, static_cast<int>(mode));
        // The mode crosses as a plain int, so the world's reading of it must match the order of
        // ForceMode.
        return;
    }
    // Out of the world only the velocity changes stick; forces need a step to act.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    else if (mode == ForceMode::Impulse && mass > 0.0f) velocity_ += force / mass;
}

void Rigidbody::sleep() {
    if (world_) world_->setBodySleeping(*this, true);
}

void Rigidbody::wakeUp() {
    if (world_) world_->setBodySleeping(*this, false);
}

bool Rigidbody::isSleeping() const { return world_ ? world_->bodySleeping(*this) : false; }

}  // namespace platform
