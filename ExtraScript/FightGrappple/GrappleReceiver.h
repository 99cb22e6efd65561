#pragma once
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

/// Freezes a grabbable enemy while the fight grapple carries it, and undoes that on release.
class GrappleReceiver : public platform::Component {
public:
    // Scripts Control
    std::vector<platform::Ref<platform::Component>> scriptsToToggle;
    platform::EventHook<> OnGrappled;
    platform::EventHook<> OnExitGrapple;

    /// Freeze this enemy for carrying by the given player.
    void EnterGrapple(platform::Transform& player);
    /// Undo the freeze and raise OnExitGrapple.
    void ExitGrapple();
    bool isCarried() const { return isGrappled; }

    void onCreate() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

private:
    void ToggleScripts(bool state);

    platform::Ref<platform::Rigidbody> rootRB;
    std::vector<platform::Ref<platform::Rigidbody>> ragdollBodies;
    platform::Ref<platform::CapsuleCollider> enemyCapsule;
    platform::Ref<platform::Animator> animator;
    float originalMoveSet = 0.0f;
    bool isGrappled = false;
};
