/*
 * Takes the grip transforms of an active weapon and pins the character's hands to them by writing
 * animator IK goals. A refresh searches the weapon roots and keeps the result in two handles,
 * which onIKPass then reads without searching again. Switching weapons therefore needs another
 * refresh. Clearing empties the handles and takes the weights back to zero.
 */
#include "ExtraScript/PlayerWeaponIK.h"

#include "platform/core/GameObject.h"

using platform::AvatarIKGoal;

void PlayerWeaponIK::RefreshWeaponIK() {
    rightHandIK.reset();
    leftHandIK.reset();
    FindIKInRoot(rightWeaponRoot);
    // One grip from the right root is enough to skip the left root, so a weapon there with just a
    // right grip leaves leftHandIK empty.
    if (!rightHandIK && !leftHandIK) FindIKInRoot(leftWeaponRoot);
}

void PlayerWeaponIK::FindIKInRoot(const platform::Ref<platform::Transform>& root) {
    if (!root) return;
    found_.clear();
    root->gameObject().getComponentsInChildren<WeaponIKTargets>(found_, true);
    for (WeaponIKTargets* weapon : found_) {
        // The object's activity decides; the component's own switch is not consulted.
        if (!weapon->gameObject().activeInHierarchy()) continue;
        rightHandIK = weapon->rightHandIK;
        leftHandIK = weapon->leftHandIK;
        // The first active weapon ends the search even when both its grips are empty;
        // RefreshWeaponIK then still tries the left root.
        return;
    }
}

void PlayerWeaponIK::ClearWeaponIK() {
    rightHandIK.reset();
    leftHandIK.reset();
    // onIKPass returns early without grips and writes no zero weights itself, so they are written
    // here.
    ResetIKWeights();
}

void PlayerWeaponIK::ResetIKWeights() {
    if (!warnings_.require(animator.alive(), "PlayerWeaponIK", "animator", "hand IK is not written")) return;
    animator->setIKPositionWeight(AvatarIKGoal::RightHand, 0);
    animator->setIKRotationWeight(AvatarIKGoal::RightHand, 0);
    animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 0);
    animator->setIKRotationWeight(AvatarIKGoal::LeftHand, 0);
}

void PlayerWeaponIK::hold(AvatarIKGoal goal, const platform::Transform& grip) {
    animator->setIKPositionWeight(goal, 1);
    animator->setIKRotationWeight(goal, 1);
    animator->setIKPosition(goal, grip.position());
    animator->setIKRotation(goal, grip.rotation());
}

void PlayerWeaponIK::onIKPass(int /*layer*/) {
    if (!rightHandIK && !leftHandIK) return;
    if (!warnings_.require(animator.alive(), "PlayerWeaponIK", "animator", "hand IK is not written")) return;
    if (rightHandIK) hold(AvatarIKGoal::RightHand, *rightHandIK);
    if (leftHandIK) hold(AvatarIKGoal::LeftHand, *leftHandIK);
}

bool PlayerWeaponIK::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<PlayerWeaponIK, 2> ops{{{
        {"RefreshWeaponIK", &PlayerWeaponIK::RefreshWeaponIK},
        {"ClearWeaponIK", &PlayerWeaponIK::ClearWeaponIK},
    }}};
    return ops.call(this, name);
}
