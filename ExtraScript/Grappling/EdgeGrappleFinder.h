#pragma once
#include <array>
#include <string>
#include <string_view>

#include "ExtraScript/SetupWarnings.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

namespace platform {
class Animator;
class Camera;
class CharacterController;
class Collider;
class LineRenderer;
class Rigidbody;
class Transform;
}  // namespace platform

/// The player's aimed traversal grapple: scans for the point nearest the aim, turns toward it, grows a curved
/// line from the hand and pulls the player there. Key G requests, key V cancels. Sits on the animator's object
/// so that the IK pass reaches it.
class GrappleAuto : public platform::Component {
public:
    // Refs
    platform::Ref<platform::Camera> aimCamera;
    platform::Ref<platform::Transform> playerRoot;
    platform::Ref<platform::LineRenderer> rope;

    // Animator (overlay)
    platform::Ref<platform::Animator> animator;
    std::string animatorVariantParam = "GrappleVariant";
    std::string animatorFireTrigger = "FireGrapple";
    std::string animatorAttachedTrigger = "GrappleAttached";
    std::string animatorCancelTrigger = "GrappleCancel";

    // Debug
    bool debugLogs = true;

    // Detection
    platform::LayerMask grappleMask;
    float overlapRadius = 2.0f;
    float maxGrappleDistance = 40.0f;
    int samples = 8;  // editor range 1..20
    bool requireGrappleableComponent = false;
    bool allowSurfaceRaycastFallback = true;
    bool requireLineOfSight = true;

    // Screen/Aim scoring
    float screenCenterRadius = 0.18f;  // viewport units, editor range 0.02..0.5
    float centerBias = 0.7f;           // editor range 0..1

    // Gating
    bool requireAbovePlayer = true;
    float minHeightDelta = 2.0f;
    bool useWorldMinY = false;
    float minWorldY = 2.0f;
    bool allowFlatAcrossGap = true;
    float flatBypassDistance = 8.0f;
    bool limitHorizontalDistance = false;
    float maxHorizontalDistance = 30.0f;

    // Hover (preselect)
    float hoverRefresh = 0.03f;
    float hoverMinScore = 0.1f;

    // Travel
    float pullSpeed = 20.0f;
    float stopDistance = 2.0f;
    float startBoost = 1.5f;
    float startBoostTime = 0.2f;
    bool rotateTowardsTravel = true;

    // Pre-rotate before fire
    bool rotateBeforeFire = true;
    /// How long (seconds) the pre-rotate should take. If 0, will snap instantly.
    float rotateBeforeFireDuration = 0.12f;
    bool rotatePlayerRoot = true;

    // Hand / Rope Start
    platform::Ref<platform::Transform> ropeStartTransform;
    platform::Vector3 ropeStartLocalOffset{0.0f, 1.4f, 0.2f};

    // Line grow (VFX)
    /// Duration to animate line growing (seconds). Scales with distance.
    float lineGrowBaseDuration = 0.12f;
    int ropeSegments = 12;  // editor range 3..32
    float ropeBulge = 0.6f;

    // Simple Animator IK
    bool useAnimatorIK = true;
    int ikHand = 3;  // IK goal: 0 left foot, 1 right foot, 2 left hand, 3 right hand
    float ikTargetWeight = 1.0f;  // editor range 0..1
    float ikBlendSpeed = 8.0f;
    platform::Vector3 ikTargetLocalOffset;

    // Events
    platform::EventHook<> OnGrappleStart;
    platform::EventHook<> OnGrappleFired;
    platform::EventHook<> OnGrappleAttached;
    platform::EventHook<> OnGrappleStop;
    platform::EventHook<> OnGrappleFail;

    /// The pull is running.
    bool IsGrappling() const { return isGrappling_; }
    /// The locked point; zero when idle.
    platform::Vector3 CurrentTarget() const { return currentTarget_; }
    /// The locked collider; none when idle.
    platform::Ref<platform::Collider> CurrentCollider() const { return currentCollider_; }
    /// Point of the last hover scan; zero when it found none.
    platform::Vector3 HoverPoint() const { return hoverPoint_; }
    /// Collider of the last hover scan; none when it found none.
    platform::Ref<platform::Collider> HoverCollider() const { return hoverCollider_; }

    void TryGrapple();
    void CancelGrapple();
    void Animation_OnGrappleFired();
    void Animation_OnGrappleAttached();
    void Animation_OnGrapplePullComplete();
    void NotifyProjectileAttached(platform::Vector3 hitPoint, platform::Ref<platform::Collider> hitCollider);

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    void onIKPass(int layer) override;
    bool callOperation(std::string_view name) override;

private:
    friend struct GrappleAutoProbe;  // tests reach the scan and the curve directly

    static constexpr int MAX_HITS = 64;

    bool FindBestTarget(platform::Vector3& bestPoint, platform::Ref<platform::Collider>& bestCol, float& bestScore);
    platform::Vector3 ClosestPointOnCollider(platform::Collider& c, const platform::Vector3& to);
    bool PassesHeightDistanceGates(const platform::Vector3& candidate) const;

    int ClassifyGrappleVariant(const platform::Vector3& targetWorld) const;
    void FaceTargetInstant(const platform::Vector3& target);
    platform::Routine RotateThenFireCoroutine(platform::Vector3 target, float duration);
    void FireAnimatorOrFallback();

    platform::Vector3 GetRopeStartWorld() const;
    platform::Routine LineGrowCoroutine(platform::Vector3 target);
    platform::Vector3 EvaluateRopePoint(const platform::Vector3& a, const platform::Vector3& b, float t) const;
    void SetRopeToTargetInstant(const platform::Vector3& target);
    void StartGrappleTo(const platform::Vector3& worldTarget);
    platform::Routine MoveTo(platform::Vector3 worldTarget);
    void StopGrappleInternal();
    /// The shared end of a stop and a cancel: gravity back, line off, state cleared, OnGrappleStop raised.
    void EndGrappleState();

    /// Aims the hand goal at the locked point from the present line start (fire and attach).
    void AimHandGoal();
    /// Pure-yaw facing of the root toward the target; zero when the target is straight above or below.
    platform::Vector3 HorizontalDirectionTo(const platform::Vector3& target) const;
    /// False when a part lost mid-phase is missing; warns once per part, gated like every line of the class.
    bool RequirePart(bool present, const char* field, const char* consequence);

    bool isGrappling_ = false;
    platform::Vector3 currentTarget_;
    platform::Ref<platform::Collider> currentCollider_;
    platform::Vector3 hoverPoint_;
    platform::Ref<platform::Collider> hoverCollider_;

    platform::Ref<platform::CharacterController> _cc;
    platform::Ref<platform::Rigidbody> _rb;
    bool _prevUseGravity = false;
    /// A pull of the grapple in progress switched the body's gravity off; _prevUseGravity holds the flag from before.
    bool _gravitySaved = false;
    platform::RoutineHandle _moveRoutine;
    platform::RoutineHandle _lineCoroutine;
    float _ikWeight = 0.0f;
    bool _ikActive = false;
    platform::Vector3 _ikPosition;
    platform::Quaternion _ikRotation{0.0f, 0.0f, 0.0f, 0.0f};
    platform::RoutineHandle _preRotateCoroutine;
    std::array<platform::Collider*, MAX_HITS> _overlapHits{};
    float _hoverTimer = 0.0f;
    SetupWarnings warnings_;
};
