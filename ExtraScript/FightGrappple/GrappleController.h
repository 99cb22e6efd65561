#pragma once
#include <string>

#include "ExtraScript/SetupWarnings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/template/ControlBinding.h"
#include "platform/template/MovementController.h"

class DirectionalEnemyFinder;
class GrappleReceiver;

/// The player's fight grapple: grab the finder's target on the grab clip's contact event, carry it, release it.
class GrappleController : public platform::Component {
public:
    // References
    platform::Ref<DirectionalEnemyFinder> enemyFinder;
    platform::Ref<platform::Transform> grappleAnchor;
    platform::Ref<platform::MovementController> cc;
    // Animator
    platform::Ref<platform::Animator> animator;
    std::string moveSetParam = "MoveSet_ID";
    float grappleMoveSet = 5.0f;
    std::string tryGrappleTrigger = "TryGrapple";
    // Input
    platform::ControlBinding grappleKey{"F", "D", "D"};
    platform::ControlBinding grappleLeaveKey{"E", "A", "A"};
    // Grapple Settings
    float grappleRange = 1.8f;

    /// The carried enemy as stored (a destroyed one reads absent through the engine null test).
    platform::Ref<platform::Transform> CurrentGrabbedEnemy() const { return grabbedEnemy; }
    /// True while the carried enemy exists.
    bool IsGrappling() const { return grabbedEnemy.alive(); }

    /// Clip event at the moment of contact: try the grab, then end the attempt.
    void PerformGrab();
    /// Clip event that ends an attempt that grabbed nothing.
    void EndTryGrab();
    /// Lets go of the carried enemy.
    void ReleaseEnemy();

    /// True between the grab trigger and the clip's report.
    bool isTryingToGrabNow() const { return isTryingToGrab; }

    void onStart() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

private:
    void TryGrab();

    platform::Ref<platform::Transform> grabbedEnemy;
    platform::Ref<GrappleReceiver> grabbedReceiver;
    float originalMoveSet = 0.0f;
    bool isTryingToGrab = false;
    // The receiver's exit hook may call ReleaseEnemy again before the carry is cleared.
    bool releasing_ = false;
    SetupWarnings warnings_;
};
