#pragma once
#include <string_view>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "ExtraScript/WeaponIKTargets.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

/// Holds the character's hands on the grip points of the first active weapon under two weapon roots, in every
/// IK pass. Grips are found only when a scene binding asks for a refresh.
class PlayerWeaponIK : public platform::Component {
public:
    // Required
    platform::Ref<platform::Animator> animator;
    // Weapon Roots (Drag Only These)
    platform::Ref<platform::Transform> rightWeaponRoot;
    platform::Ref<platform::Transform> leftWeaponRoot;

    /// Forgets both grips and searches the right root, then the left one when the right gave no grip.
    void RefreshWeaponIK();
    /// Forgets both grips and zeroes both hands' IK weights at once.
    void ClearWeaponIK();

    void onIKPass(int layer) override;
    bool callOperation(std::string_view name) override;

private:
    void FindIKInRoot(const platform::Ref<platform::Transform>& root);
    void ResetIKWeights();
    void hold(platform::AvatarIKGoal goal, const platform::Transform& grip);

    platform::Ref<platform::Transform> rightHandIK;
    platform::Ref<platform::Transform> leftHandIK;
    std::vector<WeaponIKTargets*> found_;
    SetupWarnings warnings_;
};
