#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/template/ControlBinding.h"

namespace platform {
class Rigidbody;
class CharacterController;
}  // namespace platform

class SplineRope;

/// Puts the player on a spline rope, rides it with the stick at a constant arc speed and takes the player off
/// with a jump or ForceExitRope. Sits on the player's root object beside its rigid body and character controller.
/// One rope at a time: a mount request is refused while a mount snaps, while on a rope and until a dismount has
/// handed the player back.
class RopeController : public platform::Component {
public:
    // References
    /// Switched off from the start of a mount until one frame after a dismount (normally the MovementController).
    platform::Ref<platform::Component> movementComponent;
    /// The facing transform turned by the snap and the ride; the own transform when absent.
    platform::Ref<platform::Transform> orientationRoot;

    // Optional input bindings (fallbacks: the named axes "Horizontal", "Vertical" and the button "Jump")
    // An empty optional is a field without a binding object; a present binding is read even with empty names.
    std::optional<platform::ControlBinding> horizontalInput;
    std::optional<platform::ControlBinding> verticalInput;
    std::optional<platform::ControlBinding> jumpInput;

    // Stick -> Rope settings
    float stickDeadzone = 0.25f;

    // Movement
    float moveSpeed = 3.0f;
    float snapHeightOffset = 0.0f;
    float orientationSlerp = 12.0f;

    // Snap & Dismount
    float snapDuration = 0.12f;
    /// Jump push as a velocity change: z along the rope, y up; x is not used.
    platform::Vector3 exitForceDefault{0.0f, 2.0f, 2.0f};

    // Smoothing
    float positionSmoothTime = 0.03f;
    float minPositionDelta = 0.001f;

    // Debug
    bool enableDebugLogs = false;

    /// Starts the mount onto rope; refused for an absent rope and while a mount, a ride or a dismount runs.
    void MountSplineRope(SplineRope* rope);
    /// Whether at least requiredCooldown seconds of game clock have passed since the last dismount.
    bool CanAutoAttach(float requiredCooldown) const;
    /// Leaves the rope without a push; does nothing unless riding.
    void ForceExitRope();

    /// Read-only views of the ride state (timelines, tests).
    bool isOnRope() const { return onRope; }
    SplineRope* rope() const;
    float distanceAlongRope() const { return distanceAlong; }
    float mountedRopeLength() const { return ropeLength; }
    /// True from a mount request that was taken until the dismount has handed the player back.
    bool isBusy() const;

    void onCreate() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

private:
    platform::Routine MountCoroutine(platform::Ref<SplineRope> rope);
    platform::Routine DismountCoroutine(platform::Vector3 exitForce);
    void startDismount(const platform::Vector3& exitForce);
    platform::Transform& facingTransform() const;
    float readHorizontal() const;
    float readVertical() const;
    bool jumpWentDown() const;

    platform::Ref<SplineRope> currentRope;
    bool onRope = false;
    float ropeLength = 0.0f;
    float distanceAlong = 0.0f;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::CharacterController> cc;
    platform::Vector3 velocityRef;
    platform::Vector3 lastRenderedPosition;
    platform::Vector3 lastFaceDir = platform::Vector3::forward();
    platform::Vector3 lastTangent = platform::Vector3::forward();
    float lastDismountTime = -999.0f;

    // Kept only to refuse overlapping mounts: a running mount or dismount routine makes the controller busy.
    platform::RoutineHandle mountRoutine;
    platform::RoutineHandle dismountRoutine;
};
