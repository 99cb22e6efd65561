#include "ExtraScript/RigidbodyTeleporter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void RigidbodyTeleporter::onCreate() { rb = getComponent<platform::Rigidbody>(); }

void RigidbodyTeleporter::TeleportTo(platform::Ref<platform::Transform> targetPoint) {
    if (!targetPoint) {
        platform::Log::warning("Teleport target is NULL!");
        return;
    }
    if (!rb) {
        platform::Log::warning("RigidbodyTeleporter: '" + gameObject().name() +
                               "' has no Rigidbody; the teleport is skipped.");
        return;
    }
    if (resetVelocity) {
        rb->setVelocity(platform::Vector3::zero());
        rb->setAngularVelocity(platform::Vector3::zero());
    }
    rb->setPosition(targetPoint->position());
    if (matchRotation) rb->setRotation(targetPoint->rotation());
    // Sleeping and waking at once drops contacts cached at the old place. Putting a body to sleep zeroes its
    // velocity, so a teleport that keeps the velocity puts it back afterwards.
    platform::Vector3 velocity = rb->velocity();
    platform::Vector3 angularVelocity = rb->angularVelocity();
    rb->sleep();
    rb->wakeUp();
    if (!resetVelocity) {
        rb->setVelocity(velocity);
        rb->setAngularVelocity(angularVelocity);
    }
}
