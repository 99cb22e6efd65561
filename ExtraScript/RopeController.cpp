/*
 * Moves the player along a spline by tracking one number, the arc distance from the rope's start.
 * Mounting finds the nearest point, converts it to that distance, takes motion away from the other
 * components and eases the player onto the rope. While onRope is set, onUpdate advances the
 * distance with the stick, turns it back into a curve point and smooths position and facing toward
 * it. Dismounting clears onRope first and gives motion back a frame later. The two routines and
 * onUpdate share the ride state, and onRope decides which of them may write the transform.
 */
#include "ExtraScript/RopeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ExtraScript/SplineRope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Ref;
using platform::Time;
using platform::Vector3;

namespace {

// Floor for ropeLength, so a rope with no extent still gives a positive clamp range.
constexpr float MIN_ROPE_LENGTH = 0.0001f;
constexpr int REFINE_PROBES = 16;
constexpr int MIN_CHORD_STEPS = 8;
constexpr int MAX_CHORD_STEPS = 512;

const platform::OperationTable<RopeController, 1> kOperations{{{
    {"ForceExitRope", &RopeController::ForceExitRope},
}}};

// Unit tangent when it is usable, else the fallback.
Vector3 usableDirection(const Vector3& tangent, const Vector3& fallback) {
    // The limit is on the squared length, so tangents up to 0.001 long count as unusable.
    return tangent.sqrMagnitude() > 0.000001f ? tangent.normalized() : fallback;
}

}  // namespace

void RopeController::onCreate() {
    rb = getComponent<platform::Rigidbody>();
    cc = getComponent<platform::CharacterController>();
}

bool RopeController::callOperation(std::string_view name) { return kOperations.call(this, name); }

SplineRope* RopeController::rope() const { return currentRope.get(); }

// The three terms cover different phases: the snap runs before onRope is set, the ride has no
// routine, and the dismount routine is still waiting after onRope is cleared.
bool RopeController::isBusy() const { return onRope || mountRoutine.running() || dismountRoutine.running(); }

platform::Transform& RopeController::facingTransform() const {
    if (platform::Transform* root = orientationRoot.get()) return *root;
    return transform();
}

bool RopeController::CanAutoAttach(float requiredCooldown) const {
    // lastDismountTime starts at -999, so a first mount at time 0 passes any cooldown up to 999
    // seconds.
    return Time::time() - lastDismountTime >= requiredCooldown;
}

void RopeController::MountSplineRope(SplineRope* rope) {
    const Ref<SplineRope> ref(rope);
    if (onRope || !ref) return;
    // One rope at a time: a second request during a snap, or before a dismount has handed the player back,
    // would start a routine that fights the running one over the transform and the player's motion.
    if (isBusy()) return;
    mountRoutine = startRoutine(MountCoroutine(ref));
}

void RopeController::ForceExitRope() { startDismount(Vector3::zero()); }

void RopeController::startDismount(const Vector3& exitForce) {
    // A request that the routine refuses in its first step leaves an empty handle; keep the running one.
    platform::RoutineHandle handle = startRoutine(DismountCoroutine(exitForce));
    // For example, a second ForceExitRope during the hand-back frame is refused; overwriting the
    // handle then would make isBusy report false too early.
    if (handle) dismountRoutine = handle;
}

platform::Routine RopeController::MountCoroutine(Ref<SplineRope> rope) {
    currentRope = rope;
    rope->RebuildSpline();

    const float total = rope->GetTotalLength();
    ropeLength = total < MIN_ROPE_LENGTH ? MIN_ROPE_LENGTH : total;

    // The nearest table sample, then probes around it for a point between samples.
    const Vector3 position = transform().position();
    float bestT = rope->GetClosestT(position);
    float bestSq = (rope->GetPointAtT(bestT) - position).sqrMagnitude();

    const int entries =
        rope->controlPointTransforms ? static_cast<int>(rope->controlPointTransforms->size()) : 2;
    // The window is four table steps wide on each side. With 20 samples per segment and 5 control
    // points it is 4 / 100 = 0.04, and the 17 probes lie 0.005 apart. The lower bound of 4 keeps
    // it from exceeding 1.
    const float window = 4.0f / std::max(4.0f, static_cast<float>(rope->spline.samplesPerSegment) *
                                                    static_cast<float>(std::max(1, entries)));
    // The centre is kept apart because bestT moves inside the loop; probing around bestT itself
    // would shift the window.
    const float b0 = bestT;
    for (int i = 0; i <= REFINE_PROBES; ++i) {
        const float tt = Mathf::clamp01(b0 - window + 2.0f * window * static_cast<float>(i) /
                                                          static_cast<float>(REFINE_PROBES));
        const float sq = (rope->GetPointAtT(tt) - position).sqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            bestT = tt;
        }
    }

    // Arc distance to bestT by chords along the sampled polyline.
    const int steps = std::clamp(static_cast<int>(std::ceil(200.0f * bestT)), MIN_CHORD_STEPS, MAX_CHORD_STEPS);
    // The curve parameter need not grow evenly with length, so the distance is summed rather than
    // taken as bestT times ropeLength. A bestT of 0.5 uses 100 chords; 0.01 would give 2 and is
    // raised to 8.
    float along = 0.0f;
    Vector3 previous = rope->GetPointAtT(0.0f);
    for (int j = 1; j <= steps; ++j) {
        const Vector3 p = rope->GetPointAtT(bestT * static_cast<float>(j) / static_cast<float>(steps));
        along += (p - previous).magnitude();
        previous = p;
    }
    // The chord sum and the rope's own length are measured differently, so the sum can come out
    // slightly past the end.
    distanceAlong = Mathf::clamp(along, 0.0f, ropeLength);

    if (enableDebugLogs) {
        platform::Log::info("[RopeController] Mounted bestT=" + platform::TextFormat::fixed(bestT, 4) +
                            " distance=" + platform::TextFormat::fixed(distanceAlong, 4) +
                            " ropeLen=" + platform::TextFormat::fixed(ropeLength, 4));
    }

    // Everything else that could move the player is switched off before the snap starts writing
    // the transform. The body's velocity is cleared while it is still dynamic, then it becomes
    // kinematic.
    if (platform::Component* movement = movementComponent.get()) movement->setEnabled(false);
    if (platform::Rigidbody* body = rb.get()) {
        body->setVelocity(Vector3::zero());
        body->setKinematic(true);
    }
    if (platform::CharacterController* controller = cc.get()) controller->setEnabled(false);

    // The snap target is derived from distanceAlong, not bestT, because onUpdate computes its
    // target the same way; the ride then starts where the snap ended.
    const float t2 = rope->GetTAtDistance(distanceAlong);
    const Vector3 snapTarget = rope->GetPointAtT(t2) + Vector3::up() * snapHeightOffset;
    platform::Transform& facing = facingTransform();
    const Quaternion startRot = facing.rotation();
    const Vector3 tangentAtSnap = rope->GetTangentAtT(t2);
    const Quaternion targetRot = Quaternion::lookRotation(usableDirection(tangentAtSnap, lastTangent), Vector3::up());
    float elapsed = 0.0f;
    const Vector3 startPos = transform().position();

    // From here on only the routine's own state is used, so a rope destroyed during the snap does not stop it.
    while (elapsed < snapDuration) {
        // Time is added before the first move, so the snap already advances in its starting frame.
        // With 0.12 s and 0.02 s frames the first k is about 0.17, which smoothStep eases to about
        // 0.07.
        elapsed += Time::deltaTime();
        const float k = Mathf::clamp01(elapsed / snapDuration);
        const float s = Mathf::smoothStep(0.0f, 1.0f, k);
        transform().setPosition(Vector3::lerp(startPos, snapTarget, s));
        facingTransform().setRotation(Quaternion::slerp(startRot, targetRot, s));
        co_await platform::nextFrame();
    }

    // Sets the exact end pose, which is also the whole snap when snapDuration is zero or negative.
    transform().setPosition(snapTarget);
    facingTransform().setRotation(targetRot);
    lastRenderedPosition = transform().position();
    // Clears smoothing speed left from an earlier ride, which would otherwise push the first
    // smoothDamp step.
    velocityRef = Vector3::zero();
    lastFaceDir = usableDirection(tangentAtSnap, lastFaceDir);
    lastTangent = usableDirection(tangentAtSnap, lastTangent);
    // Set last: until then onUpdate returns at once and cannot compete with the snap for the
    // transform.
    onRope = true;
}

float RopeController::readHorizontal() const {
    return horizontalInput ? horizontalInput->GetAxisRaw() : platform::Input::getAxisRaw("Horizontal");
}

float RopeController::readVertical() const {
    return verticalInput ? verticalInput->GetAxisRaw() : platform::Input::getAxisRaw("Vertical");
}

bool RopeController::jumpWentDown() const {
    return jumpInput ? jumpInput->GetButtonDown() : platform::Input::getButtonDown("Jump");
}

void RopeController::onUpdate() {
    if (!onRope) return;
    SplineRope* rope = currentRope.get();
    if (!rope) return;

    const float dt = Time::deltaTime();
    const float rawH = readHorizontal();
    const float rawV = readVertical();

    float h = 0.0f;
    // Both axes count toward the deadzone, but only the sign of the horizontal one gives
    // direction. Input (0.2, 0.9) has magnitude 0.92 and moves at full speed with h = 1; (0, 1)
    // gives h = 0.
    if (std::sqrt(rawH * rawH + rawV * rawV) > stickDeadzone) {
        if (Mathf::approximately(rawH, 0.0f)) h = 0.0f;
        else h = rawH < 0.0f ? -1.0f : 1.0f;
    }

    // At speed 3 and a 0.02 s frame this advances 0.06 units. Reaching either end stops the player
    // there and does not dismount.
    distanceAlong = Mathf::clamp(distanceAlong + h * moveSpeed * dt, 0.0f, ropeLength);

    const float t = rope->GetTAtDistance(distanceAlong);
    const Vector3 target = rope->GetPointAtT(t) + Vector3::up() * snapHeightOffset;

    if (lastRenderedPosition == Vector3::zero()) lastRenderedPosition = transform().position();
    Vector3 newPos;
    // Within minPositionDelta the target is taken directly, which ends the long tail of the
    // smoothing.
    if ((lastRenderedPosition - target).sqrMagnitude() > minPositionDelta * minPositionDelta) {
        newPos = Vector3::smoothDamp(lastRenderedPosition, target, velocityRef, positionSmoothTime, dt);
    } else {
        newPos = target;
    }
    transform().setPosition(newPos);
    lastRenderedPosition = newPos;

    Vector3 tangent = rope->GetTangentAtT(t);
    // A degenerate tangent is replaced by the last usable one, so the facing and the jump below
    // keep a direction.
    if (tangent.sqrMagnitude() <= 0.000001f) tangent = lastTangent;
    else lastTangent = tangent;

    Vector3 faceDir;
    // h is -1, 0 or 1 here; without input the player keeps facing the way of the last move.
    if (std::fabs(h) > 0.001f) {
        faceDir = tangent.normalized();
        if (h < 0.0f) faceDir = -faceDir;
        lastFaceDir = faceDir;
    } else {
        faceDir = lastFaceDir;
    }

    platform::Transform& facing = facingTransform();
    // 12 at a 0.02 s frame turns 0.24 of the remaining way; a 0.1 s frame would give 1.2 and is
    // capped at 1.
    const float turn = std::min(1.0f, orientationSlerp * dt);
    facing.setRotation(Quaternion::slerp(facing.rotation(), Quaternion::lookRotation(faceDir, Vector3::up()), turn));

    if (enableDebugLogs) {
        using platform::TextFormat;
        platform::Log::info("[RopeController] rawH=" + TextFormat::fixed(rawH, 2) + " rawV=" +
                            TextFormat::fixed(rawV, 2) + " h=" + TextFormat::fixed(h, 0) + " dist=" +
                            TextFormat::fixed(distanceAlong, 3) + "/" + TextFormat::fixed(ropeLength, 3) +
                            " t=" + TextFormat::fixed(t, 4));
    }

    if (jumpWentDown()) {
        // Standing still counts as forward. With the default force, a +z tangent and h = -1, the
        // push is (0, 2, -2).
        const Vector3 along = tangent.normalized() * (h < 0.0f ? -1.0f : 1.0f);
        const Vector3 exitForce = along * exitForceDefault.z + Vector3::up() * exitForceDefault.y;
        startDismount(exitForce);
    }
}

platform::Routine RopeController::DismountCoroutine(Vector3 exitForce) {
    if (!onRope) co_return;
    // Cleared before the wait, so onUpdate stops moving the player and a repeated request ends at
    // the check above.
    onRope = false;
    lastDismountTime = Time::time();
    co_await platform::nextFrame();

    if (platform::Rigidbody* body = rb.get()) {
        // The body must be dynamic again before the push, since a kinematic body does not respond
        // to forces. VelocityChange ignores mass, so exitForce is the speed gained.
        body->setKinematic(false);
        body->setVelocity(Vector3::zero());
        body->addForce(exitForce, platform::Rigidbody::ForceMode::VelocityChange);
    }
    if (platform::CharacterController* controller = cc.get()) controller->setEnabled(true);
    if (platform::Component* movement = movementComponent.get()) movement->setEnabled(true);
    currentRope.reset();
    if (enableDebugLogs) platform::Log::info("[RopeController] Dismounted.");
}
