/*
 * Turns the object step by step toward the heading of a target. RotateNow arms the turn; onUpdate
 * re-reads the target's position while it runs and disarms it within one degree, after which a
 * moving target is no longer followed.
 */
#include "ExtraScript/SimpleRotateToTarget.h"

#include "platform/core/Time.h"

using platform::Quaternion;
using platform::Vector3;

void SimpleRotateToTarget::RotateNow(platform::Ref<platform::Transform> newTarget) {
    target = newTarget;
    shouldRotate = true;
}

void SimpleRotateToTarget::onUpdate() {
    if (!shouldRotate || !target) return;
    platform::Transform& self = transform();
    Vector3 own = self.position();
    Vector3 to = target->position();
    Vector3 d{to.x - own.x, 0, to.z - own.z};
    // This is a squared length: within about 0.03 horizontal units there is no usable heading, so
    // the turn ends.
    if (d.sqrMagnitude() < 0.001f) {
        shouldRotate = false;
        return;
    }
    Quaternion goal = Quaternion::lookRotation(d, Vector3::up());
    // The whole rotation moves, so pitch and roll fade out with the heading error.
    Quaternion next = Quaternion::rotateTowards(self.rotation(), goal, rotationSpeed * platform::Time::deltaTime());
    self.setRotation(next);
    if (Quaternion::angle(next, goal) < 1.0f) shouldRotate = false;
}
