/*
 * Each update picks the nearest enemy collider inside a forward cone, stores its transform in
 * `currentTarget`, writes the distance to the animator, raises one of two hooks and turns the
 * character toward the target. A grapple in progress suspends all of this and clears the target.
 * `MoveCloserToTarget` runs apart from the update, on request by name, and works from whatever
 * target is stored at that moment.
 */
#include "ExtraScript/DirectionalEnemyFinder.h"

#include <cmath>
#include <limits>

#include "ExtraScript/FightGrappple/GrappleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
#include "platform/tween/Tween.h"

using namespace platform;

void DirectionalEnemyFinder::onStart() { grapple = getComponent<GrappleController>(); }

void DirectionalEnemyFinder::onUpdate() {
    if (grapple && grapple->IsGrappling()) {
        // A carried enemy must not be picked or faced again, so this return also leaves the hooks
        // and the distance parameter untouched until the grapple ends.
        currentTarget = nullptr;
        return;
    }
    drawEditorAid();
    currentTarget = FindClosestEnemyInDirection();
    bool hasAnimator = warnings_.require(animator.alive(), "DirectionalEnemyFinder", "animator",
                                         "the enemy distance and movement set are not written");
    if (!currentTarget) {
        if (hasAnimator) animator->setFloat(enemyDistanceParam, noEnemyDistance);
        // Raised on each update without a target, not just when one is lost; `OnEnemyFind` repeats
        // in the same way.
        OnNoEnemyFind.invoke();
        return;
    }
    Vector3 targetPosition = currentTarget->position();
    if (hasAnimator) {
        animator->setFloat(enemyDistanceParam, Vector3::distance(transform().position(), targetPosition));
        if (AreAllWeaponHandlersEmpty()) animator->setFloat("MoveSet_ID", 4.0f);
    }
    OnEnemyFind.invoke();
    // The turn follows the target where a listener may have moved it; a target a listener destroyed or
    // cleared keeps the position read before the hook.
    if (currentTarget) targetPosition = currentTarget->position();
    RotateTowards(targetPosition);
}

Transform* DirectionalEnemyFinder::FindClosestEnemyInDirection() {
    const Vector3 origin = transform().position();
    int count = Physics::overlapSphere(origin, detectionRadius, hits_.data(), static_cast<int>(hits_.size()), enemyLayer);
    // A full buffer may have cut results off, so the query repeats with twice the room. With 40
    // hits, the first pass fills all 32 slots, the second returns 40 of 64 and the loop ends.
    while (count == static_cast<int>(hits_.size())) {
        hits_.resize(hits_.size() * 2);
        count = Physics::overlapSphere(origin, detectionRadius, hits_.data(), static_cast<int>(hits_.size()), enemyLayer);
    }
    const Vector3 forward = transform().forward();
    // `detectionAngle` is the full width of the cone: the default 60 accepts up to 30 degrees on
    // either side of forward.
    const float halfAngle = detectionAngle * 0.5f;
    float bestDistance = std::numeric_limits<float>::infinity();
    Transform* result = nullptr;
    for (int i = 0; i < count; ++i) {
        Physics::prefetchResults(hits_.data(), count, i);
        Transform& candidate = hits_[static_cast<std::size_t>(i)]->transform();
        Vector3 offset = candidate.position() - origin;
        float length = offset.magnitude();
        // Only a nearer candidate can win, so the angle is asked of those alone.
        if (!(length < bestDistance)) continue;
        Vector3 direction = length > 0.00001f ? offset / length : Vector3::zero();
        if (Vector3::angle(forward, direction) > halfAngle) continue;
        bestDistance = length;
        result = &candidate;
    }
    return result;
}

// Unset holders are skipped, so an empty list also counts as empty-handed.
bool DirectionalEnemyFinder::AreAllWeaponHandlersEmpty() const {
    for (const auto& holder : weaponHandlers)
        if (holder && holder->childCount() > 0) return false;
    return true;
}

void DirectionalEnemyFinder::RotateTowards(const Vector3& targetPosition) {
    if (!warnings_.require(tpController.alive(), "DirectionalEnemyFinder", "tpController", "the turn is skipped"))
        return;
    // Movement input of 0.1 or more wins over the automatic turn, so the player can steer away
    // from a target.
    if (tpController->input().magnitude() >= 0.1f) return;
    Vector3 d = (targetPosition - transform().position()).normalized();
    Vector3 flat{d.x, 0.0f, d.z};
    // A target straight above or below leaves no horizontal heading to look along.
    if (flat.magnitude() == 0.0f) return;
    // Turns by a share of the remaining angle: a 0.02 s frame covers 0.16 of it, so the turn slows
    // as it closes in.
    transform().setRotation(
        Quaternion::slerp(transform().rotation(), Quaternion::lookRotation(flat), Time::deltaTime() * 8.0f));
}

void DirectionalEnemyFinder::MoveCloserToTarget() {
    if (!currentTarget) return;
    // Ends earlier tweens on this transform, which would otherwise compete with the new move and
    // turn.
    Tween::killAll(transform());
    Vector3 own = transform().position();
    Vector3 target = currentTarget->position();
    Vector3 planar{target.x - own.x, 0.0f, target.z - own.z};
    float a = planar.magnitude();
    if (a <= stop) return;
    // Never steps past the stop distance. With `lungeDistance` 1.5 and `stop` 0.5, a target 3 away
    // gives a step of 1.5, and one 1.2 away gives 0.7.
    float stepLength = std::fmin(lungeDistance, a - stop);
    Vector3 direction = a > 0.00001f ? planar / a : Vector3::zero();
    Tween::moveTo(transform(), own + direction * stepLength, 20.0f, true, Ease::OutQuad);
    Tween::rotateTo(transform(), Quaternion::lookRotation(planar), 0.08f);
}

void DirectionalEnemyFinder::drawEditorAid() const {
    if (!DebugDraw::enabled()) return;
    Vector3 p = transform().position();
    DebugDraw::wireSphere(p, detectionRadius, Color::yellow);
    Vector3 f = transform().forward();
    DebugDraw::ray(p, Quaternion::angleAxis(-detectionAngle * 0.5f, Vector3::up()) * f * detectionRadius, Color::red);
    DebugDraw::ray(p, Quaternion::angleAxis(detectionAngle * 0.5f, Vector3::up()) * f * detectionRadius, Color::red);
}

bool DirectionalEnemyFinder::callOperation(std::string_view name) {
    static constexpr OperationTable<DirectionalEnemyFinder, 1> ops{
        {{{"MoveCloserToTarget", &DirectionalEnemyFinder::MoveCloserToTarget}}}};
    return ops.call(this, name);
}
