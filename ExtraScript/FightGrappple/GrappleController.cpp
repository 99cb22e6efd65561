/*
 * Runs a grapple in stages: the key only fires an animator trigger, and `PerformGrab`, called
 * later by name, does the actual grab. `isTryingToGrab` blocks new attempts until `PerformGrab` or
 * `EndTryGrab` clears it. While the grabbed enemy exists, each update drives the animators of both
 * characters, until `ReleaseEnemy` detaches it.
 */
#include "ExtraScript/FightGrappple/GrappleController.h"

#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "platform/core/GameObject.h"

using namespace platform;

// Replaces any value `cc` held before with the controller on this same object.
void GrappleController::onStart() { cc = getComponent<MovementController>(); }

void GrappleController::onUpdate() {
    const bool hasAnimator =
        warnings_.require(animator.alive(), "GrappleController", "animator", "animator writes are skipped");
    if (grappleKey.GetButtonDown() && !IsGrappling() && !isTryingToGrab) {
        isTryingToGrab = true;
        if (hasAnimator) animator->setTrigger(tryGrappleTrigger);
    }
    if (grappleLeaveKey.GetButtonDown() && IsGrappling()) ReleaseEnemy();
    // Asked again because the release just above may have cleared the carry.
    if (IsGrappling() && grabbedReceiver) {
        if (hasAnimator) animator->setFloat(moveSetParam, grappleMoveSet);
        if (!warnings_.require(cc.alive(), "GrappleController", "cc", "the input magnitude is not passed on")) return;
        float inputMagnitude = cc->inputMagnitude();
        // The carried enemy's animator receives the player's input magnitude, so it can follow the
        // player's movement.
        if (auto* enemyAnimator = grabbedReceiver->gameObject().getComponentInChildren<Animator>())
            enemyAnimator->setFloat("InputMagnitude", inputMagnitude);
    }
}

void GrappleController::PerformGrab() {
    TryGrab();
    // Cleared whether or not the grab succeeded; otherwise a miss would block the next key press.
    isTryingToGrab = false;
}

void GrappleController::EndTryGrab() { isTryingToGrab = false; }

void GrappleController::TryGrab() {
    if (!enemyFinder || !enemyFinder->currentTarget) return;
    Transform& target = *enemyFinder->currentTarget;
    // The finder's radius can be wider than the grab's reach, so distance is measured again at the
    // moment of contact: at 2.5 the default range of 1.8 refuses the grab.
    if (Vector3::distance(transform().position(), target.position()) > grappleRange) return;
    auto* receiver = target.gameObject().getComponent<GrappleReceiver>();
    if (!receiver) return;
    grabbedEnemy = target;
    grabbedReceiver = receiver;
    receiver->EnterGrapple(transform());
    if (warnings_.require(grappleAnchor.alive(), "GrappleController", "grappleAnchor",
                          "the enemy stays where it was grabbed")) {
        // Zeroing the local pose after parenting snaps the enemy exactly onto the anchor.
        target.setParent(grappleAnchor.get(), true);
        target.setLocalPosition(Vector3::zero());
        target.setLocalRotation(Quaternion::identity());
    }
    if (enemyFinder) enemyFinder->currentTarget = nullptr;
    // Read before `onUpdate` first writes `grappleMoveSet`; any later and release would restore
    // the grapple's own value.
    if (animator) originalMoveSet = animator->getFloat(moveSetParam);
}

void GrappleController::ReleaseEnemy() {
    if (!IsGrappling() || releasing_) return;
    releasing_ = true;
    if (grabbedEnemy) grabbedEnemy->setParent(nullptr, true);
    if (grabbedReceiver) grabbedReceiver->ExitGrapple();
    if (animator) animator->setFloat(moveSetParam, originalMoveSet);
    // The handles are cleared last, so `IsGrappling` still answers true to listeners of the
    // receiver's exit hook.
    grabbedEnemy = nullptr;
    grabbedReceiver = nullptr;
    releasing_ = false;
}

bool GrappleController::callOperation(std::string_view name) {
    static constexpr OperationTable<GrappleController, 3> ops{{{{"PerformGrab", &GrappleController::PerformGrab},
                                                                 {"EndTryGrab", &GrappleController::EndTryGrab},
                                                                 {"ReleaseEnemy", &GrappleController::ReleaseEnemy}}}};
    return ops.call(this, name);
}
