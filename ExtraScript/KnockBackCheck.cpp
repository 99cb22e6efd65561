/*
 * Runs the obstacle check as a routine that casts once per frame until something is hit or
 * StopChecking ends it. isChecking tells whether a check is on, and checkGeneration tells which
 * routine it belongs to.
 */
#include "ExtraScript/KnockBackCheck.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

using platform::Vector3;

void KnockBackCheck::onCreate() { rb = getComponent<platform::Rigidbody>(); }

void KnockBackCheck::StartChecking() {
    if (isChecking) return;
    isChecking = true;
    hasTriggered = false;
    // Counted up before the routine starts, because the routine keeps this number. After a stop
    // and restart the old routine may hold 1 while the field is 2, so its guard leaves the new
    // check's state alone.
    ++checkGeneration;
    checkRoutine = startRoutine(CheckRoutine(checkGeneration));
}

void KnockBackCheck::StopChecking() {
    if (!isChecking) return;
    // After a hit this runs inside the very routine being stopped; the cleared flag also ends that
    // routine's loop at its next test.
    isChecking = false;
    if (checkRoutine.isSet()) {
        stopRoutine(checkRoutine);
        checkRoutine.reset();
    }
}

platform::Routine KnockBackCheck::CheckRoutine(int generation) {
    // A check whose routine the engine stops (object deactivated or destroyed) ends as StopChecking would end
    // it; otherwise isChecking would stay set and refuse every later StartChecking.
    struct EndCheckOnStop {
        KnockBackCheck* self;
        int generation;
        ~EndCheckOnStop() {
            if (generation != self->checkGeneration) return;
            self->isChecking = false;
            self->checkRoutine.reset();
        }
    } guard{this, generation};
    while (isChecking && generation == checkGeneration) {
        CheckForObstacle();
        co_await platform::nextFrame();
    }
}

void KnockBackCheck::CheckForObstacle() {
    if (hasTriggered) return;
    Vector3 d = transform().forward();
    if (platform::Rigidbody* body = rb.get()) {
        Vector3 v = body->velocity();
        // A velocity of (0, 0, 3) gives d = (0, 0, 1), so the cast goes toward -z. At a speed of
        // 0.1 or less the object's forward is kept.
        if (v.magnitude() > 0.1f) d = v.normalized();
    }
    Vector3 o = checkOrigin ? checkOrigin->position() : transform().position() + Vector3::up() * 0.5f;
    platform::RaycastHit hit;
    bool found = platform::Physics::sphereCast(o, sphereRadius, -d, hit, checkDistance, obstacleLayer);
    if (found) {
        hasTriggered = true;
        // The check still counts as running while listeners are called, so a StartChecking made
        // directly from one returns without effect.
        onHitObstacle.invoke();
        StopChecking();
    }
    platform::DebugDraw::ray(o, d * -checkDistance, platform::Color::red);
}

bool KnockBackCheck::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<KnockBackCheck, 2> ops{
        {{{"StartChecking", &KnockBackCheck::StartChecking}, {"StopChecking", &KnockBackCheck::StopChecking}}}};
    return ops.call(this, name);
}
