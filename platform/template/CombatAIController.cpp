#include "platform/template/CombatAIController.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/template/CharacterMotion.h"

namespace platform {

namespace {
// Game-clock comparisons tolerate the rounding of the float clock read.
constexpr float kTimeTolerance = 1e-4f;
}  // namespace

void CombatAIController::onStart() {
    if (!animator) animator = getComponentInChildren<Animator>();
    if (!target) {
        if (GameObject* player = gameObject().engine().findWithTag("Player")) target = &player->transform();
    }
    if (!target)
        Log::warning("CombatAIController on '" + gameObject().name() +
                     "': target is not set and no object is tagged 'Player'");
    if (attackCount <= 0) attackCount = std::max(1, attacksPerSequence);
    refreshReferences();
}

bool CombatAIController::canAttack() { return attackTimer < Time::time() && !ragdolled && attackCount > 0; }

void CombatAIController::refreshReferences() {
    // The fields are plain pointers the game may set at any time; handles catch the ones that died since.
    if (target != targetSeen_) {
        targetSeen_ = target;
        targetRef_ = Ref<Transform>(target);
    }
    if (target && !targetRef_) target = targetSeen_ = nullptr;
    if (animator != animatorSeen_) {
        animatorSeen_ = animator;
        animatorRef_ = Ref<Animator>(animator);
    }
    if (animator && !animatorRef_) animator = animatorSeen_ = nullptr;
}

void CombatAIController::onUpdate() {
    if (ragdolled) return;
    refreshReferences();
    float now = Time::time();
    if (attacking_) {
        if (now + kTimeTolerance >= attackEndTime_) endAttack();
        return;
    }
    if (!target) return;
    Vector3 toTarget = target->position() - transform().position();
    toTarget.y = 0.0f;
    float distance = toTarget.magnitude();
    if (distance > 1e-4f) face(toTarget, distance);
    float range = combatRange();
    if (distance > range) {
        float step = std::min(moveSpeed * Time::deltaTime(), distance - range);
        if (step > 0.0f) applyMotion(toTarget / distance * step);
        return;
    }
    if (now + kTimeTolerance < attackTimer) return;
    if (canAttack()) startAttack(now);
}

void CombatAIController::face(const Vector3& toTarget, float distance) {
    // Standing still the offset repeats bit for bit, and walking straight at the target often the direction does:
    // if the root transform still holds the turn made from that direction, turning again would compute the same
    // rotation and change nothing. The distance is the offset's length, so the same offset gives the same one.
    Transform& t = transform();
    const bool held = faced_ && !t.parent() && Mathf::sameBits(t.localRotation(), facedRotation_);
    if (held && Mathf::sameBits(toTarget, facedOffset_)) return;
    const Vector3 direction = toTarget / distance;
    facedOffset_ = toTarget;
    if (held && Mathf::sameBits(direction, facedDirection_)) return;
    t.setRotation(Quaternion::lookRotation(direction));
    faced_ = !t.parent();
    facedDirection_ = direction;
    facedRotation_ = t.localRotation();
}

void CombatAIController::startAttack(float now) {
    --attackCount;
    attacking_ = true;
    attackEndTime_ = now + attackDuration;
    if (animator && !attackState.empty()) animator->play(attackState);
}

void CombatAIController::endAttack() {
    attacking_ = false;
    OnDisableAttack();
    attackTimer = Time::time() + Random::range(minTimeBetweenAttacks, maxTimeBetweenAttacks);
    // A used-up sequence starts again after the wait.
    if (attackCount <= 0) attackCount = std::max(1, attacksPerSequence);
}

void CombatAIController::onDestroy() { attacking_ = false; }

void CombatAIController::onDisable() {
    // Destruction drops the attack without the end notice (onDestroy follows).
    if (attacking_ && !isDestroyed()) endAttack();
}

void CombatAIController::applyMotion(const Vector3& delta) { CharacterMotion::apply(*this, delta); }

}  // namespace platform
