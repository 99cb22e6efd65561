/*
 * Finds a grapple point near the screen centre and carries the player root to it in phases: scan,
 * turn, line growth, attach, pull, stop. TryGrapple scans and locks currentTarget_, which the
 * later phases read. Each phase starts the next, except that with an animator assigned the line
 * waits for Animation_OnGrappleFired to be called. The turn, the line and the pull are routines
 * with one handle each, and a handle is cleared before its routine calls code that might stop it.
 * Stops and cancels meet in EndGrappleState, which restores gravity and clears the lock before
 * listeners hear of it.
 */
#include "ExtraScript/Grappling/EdgeGrappleFinder.h"

#include <algorithm>
#include <cmath>

#include "ExtraScript/Grappling/Grappable.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

using namespace platform;

namespace {
// In viewport units, so it is the middle of the view at every resolution.
const Vector3 kScreenCenter{0.5f, 0.5f, 0.0f};
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Creation and frame steps

void GrappleAuto::onCreate() {
    if (!aimCamera) aimCamera = Camera::main();
    // The movers are looked up once, so playerRoot has to be set before creation; a root assigned
    // later would be pulled with the controller and body found here.
    if (Transform* root = playerRoot.get()) {
        _cc = root->gameObject().getComponent<CharacterController>();
        _rb = root->gameObject().getComponent<Rigidbody>();
    } else {
        _cc = nullptr;
        _rb = nullptr;
    }
    if (LineRenderer* line = rope.get()) {
        line->setEnabled(false);
        line->setPositionCount(std::max(2, ropeSegments));
    }
}

void GrappleAuto::onUpdate() {
    if (Input::getKeyDown("G")) TryGrapple();
    if (Input::getKeyDown("V")) CancelGrapple();

    // The timer is set anew rather than topped up, so a scan waits for the first frame at or past
    // hoverRefresh. With 0.03 and frames of 0.0167 s it runs 0.03, 0.0133, -0.0033: a scan every
    // second frame.
    _hoverTimer -= Time::deltaTime();
    if (_hoverTimer > 0.0f) return;
    _hoverTimer = hoverRefresh;

    Vector3 point;
    Ref<Collider> col;
    float score = 0.0f;
    // hoverMinScore limits only this preview. TryGrapple scans for itself and takes any target
    // found, so a request can succeed while nothing is hovered.
    if (FindBestTarget(point, col, score) && score >= hoverMinScore) {
        hoverCollider_ = col;
        hoverPoint_ = point;
    } else {
        hoverCollider_ = nullptr;
        hoverPoint_ = Vector3::zero();
    }
}

void GrappleAuto::onDisable() {
    // Deactivation stops the line's and the pull's routines without their endings; end them as a stop does, or
    // IsGrappling, the body's gravity, the line and the hand goal would stay as they were left. Switched off
    // alone, both run on.
    if (gameObject().activeInHierarchy() || !(isGrappling_ || _lineCoroutine.running())) return;
    StopGrappleInternal();
}

void GrappleAuto::onDestroy() {
    // Destroyed mid-pull while the pulled body lives on (the grapple on a child of the root), the body gets back
    // the gravity the pull saved; no hook is raised from a destruction.
    if (!_gravitySaved) return;
    _gravitySaved = false;
    if (Rigidbody* body = _rb.get()) body->setUseGravity(_prevUseGravity);
}

bool GrappleAuto::callOperation(std::string_view name) {
    // These operations can be called by name, which is how a clip or scene can drive the phases.
    // Renaming a string here breaks such callers without a compile error. NotifyProjectileAttached
    // takes arguments and is not in the table.
    static constexpr OperationTable<GrappleAuto, 5> ops{{{
        {"TryGrapple", &GrappleAuto::TryGrapple},
        {"CancelGrapple", &GrappleAuto::CancelGrapple},
        {"Animation_OnGrappleFired", &GrappleAuto::Animation_OnGrappleFired},
        {"Animation_OnGrappleAttached", &GrappleAuto::Animation_OnGrappleAttached},
        {"Animation_OnGrapplePullComplete", &GrappleAuto::Animation_OnGrapplePullComplete},
    }}};
    return ops.call(this, name);
}

// ---------------------------------------------------------------------------------------------------------------
// Target scan

bool GrappleAuto::FindBestTarget(Vector3& bestPoint, Ref<Collider>& bestCol, float& bestScore) {
    // The results are reset first, so a false return leaves a zero point, no collider and a score
    // of minus infinity.
    bestPoint = Vector3::zero();
    bestCol = nullptr;
    bestScore = -Mathf::Infinity;
    Camera* cam = aimCamera.get();
    Transform* root = playerRoot.get();
    if (!cam || !root) return false;

    const Vector3 origin = cam->transform().position();
    const Vector3 forward = cam->transform().forward();
    float best = -Mathf::Infinity;

    for (int i = 0; i < samples; ++i) {
        // Spheres are spread from 4 units ahead of the camera to maxGrappleDistance. With 8
        // samples and 40 units, i = 1 gives 4 + 36 / 7, about 9.1. A single sample goes to the far
        // end, which also avoids dividing by zero; zero samples leave only the raycast fallback.
        float t = samples == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(samples - 1);
        t = Mathf::clamp01(t);
        const Vector3 center = origin + forward * (4.0f + (maxGrappleDistance - 4.0f) * t);
        int count = Physics::overlapSphere(center, overlapRadius, _overlapHits.data(), MAX_HITS, grappleMask,
                                           QueryTriggerInteraction::Ignore);
        // Keeps the index below inside _overlapHits, whatever count the query returns. One
        // collider may turn up in several spheres and is scored each time with the point nearest
        // to that sphere's centre.
        count = std::clamp(count, 0, MAX_HITS);

        for (int k = 0; k < count; ++k) {
            Collider* col = _overlapHits[static_cast<std::size_t>(k)];
            if (!col || col->isDestroyed()) continue;
            if (requireGrappleableComponent && !col->gameObject().getComponent<Grappleable>()) continue;

            const Vector3 p = ClosestPointOnCollider(*col, center);
            if (!PassesHeightDistanceGates(p)) continue;

            // The view is tested against every layer, not just grappleMask, so scenery that cannot
            // be grappled still hides a target. Reaching the candidate itself first, or hitting
            // nothing, counts as a clear view.
            if (requireLineOfSight) {
                RaycastHit hit;
                // Colliders, not objects: another part of the same compound blocks the view.
                if (Physics::linecast(cam->transform().position(), p, hit, LayerMask::everything(),
                                      QueryTriggerInteraction::Ignore) &&
                    !(Ref<Collider>(hit.collider) == Ref<Collider>(col)))
                    continue;
            }

            const Vector3 v = cam->worldToViewportPoint(p);
            if (v.z <= 0.0f) continue;
            // Viewport units run from 0 to 1 on both axes, so on a wide screen the accepted zone
            // is an ellipse in pixels, wider than it is high.
            const float c = Vector2::distance({v.x, v.y}, {0.5f, 0.5f});
            if (c > screenCenterRadius) continue;
            const float h = Vector3::distance(root->position(), p);
            if (h > maxGrappleDistance) continue;

            // Nearness and aim are both mapped to 0..1 and mixed by centerBias. At 10 of 40 units
            // n is 0.75; at 0.09 of 0.18 from the centre m is 0.5; a bias of 0.7 gives 0.575. A
            // bias of 1 counts only the aim, 0 only the distance to the root.
            const float n = 1.0f - Mathf::inverseLerp(0.0f, maxGrappleDistance, h);
            const float m = 1.0f - Mathf::inverseLerp(0.0f, screenCenterRadius, c);
            const float s = Mathf::clamp01(Mathf::lerp(n, m, centerBias));
            // Strictly greater: a tie keeps the nearer sphere, then the query's order.
            if (s > best) {
                bestPoint = p;
                bestCol = col;
                best = s;
            }
        }
    }

    // Used only when no sphere candidate passed. The ray's range is measured from the camera, not
    // from the root, and a hit scores a fixed 0.5, which is above the default hoverMinScore.
    if (!bestCol && allowSurfaceRaycastFallback) {
        const Ray ray = cam->viewportPointToRay(kScreenCenter);
        RaycastHit hit;
        if (Physics::raycast(ray.origin, ray.direction, hit, maxGrappleDistance, grappleMask,
                             QueryTriggerInteraction::Ignore)) {
            Collider* col = hit.collider;
            bool marked = !requireGrappleableComponent || (col && col->gameObject().getComponent<Grappleable>());
            if (col && marked && PassesHeightDistanceGates(hit.point)) {
                bestPoint = hit.point;
                bestCol = col;
                best = std::max(best, 0.5f);
            }
        }
    }

    bestScore = best;
    return static_cast<bool>(bestCol);
}

Vector3 GrappleAuto::ClosestPointOnCollider(Collider& c, const Vector3& to) {
    const Vector3 p = c.closestPoint(to);
    // A result equal to the query point means that the collider did not move it to a surface, as
    // when the sphere centre lies inside a solid shape. For shapes other than non-convex meshes
    // that inner point is kept as the candidate.
    if ((p - to).sqrMagnitude() < 1e-10f) {
        auto* mesh = dynamic_cast<MeshCollider*>(&c);
        Camera* cam = aimCamera.get();
        // A triangle mesh gives the query point back; take the surface under the screen centre instead.
        if (mesh && !mesh->convex && cam) {
            // The point is lifted 0.05 along the normal so that it lies in front of the face and
            // not on it. A miss falls through to the unchanged query point.
            RaycastHit hit;
            if (c.raycast(cam->viewportPointToRay(kScreenCenter), hit, maxGrappleDistance))
                return hit.point + hit.normal * 0.05f;
        }
    }
    return p;
}

bool GrappleAuto::PassesHeightDistanceGates(const Vector3& p) const {
    const Vector3 rootPos = playerRoot->position();
    // Later rules override earlier ones: the height tests come first, a wide enough gap then lifts
    // them, and the horizontal limit has the last word. With the defaults, a point 1 unit above
    // the root fails the height test at 5 units across but passes at 10, since 10 is past
    // flatBypassDistance. The caller must have checked playerRoot, which is dereferenced here.
    bool ok = (!requireAbovePlayer || p.y >= rootPos.y + minHeightDelta) && (!useWorldMinY || p.y >= minWorldY);
    const float dx = p.x - rootPos.x;
    const float dz = p.z - rootPos.z;
    const float hd = std::sqrt(dx * dx + dz * dz);
    if (allowFlatAcrossGap && hd >= flatBypassDistance) ok = true;
    if (limitHorizontalDistance && hd > maxHorizontalDistance) ok = false;
    return ok;
}

// ---------------------------------------------------------------------------------------------------------------
// Request, variant and pre-turn

void GrappleAuto::TryGrapple() {
    // Only the pull sets isGrappling_. A request made during the turn or while the line grows gets
    // through and locks a new target.
    if (isGrappling_) {
        if (debugLogs) Log::info("[GrappleAuto] TryGrapple ignored: already grappling.");
        return;
    }
    if (!aimCamera) {
        if (debugLogs) Log::warning("[GrappleAuto] No aimCamera assigned.");
        OnGrappleFail.invoke();
        return;
    }
    if (!playerRoot) {
        if (debugLogs) Log::warning("[GrappleAuto] No playerRoot assigned.");
        OnGrappleFail.invoke();
        return;
    }

    Vector3 point;
    Ref<Collider> col;
    float score = 0.0f;
    if (!FindBestTarget(point, col, score)) {
        if (debugLogs) Log::info("[GrappleAuto] No valid grapple target found (Check layers/mask/distance/height).");
        OnGrappleFail.invoke();
        return;
    }
    currentTarget_ = point;
    currentCollider_ = col;

    // The variant is set before the fire trigger, so the animator already has it when the trigger
    // arrives.
    const int variant = ClassifyGrappleVariant(currentTarget_);
    if (Animator* anim = animator.get(); anim && !animatorVariantParam.empty())
        anim->setInteger(animatorVariantParam, variant);

    if (rotateBeforeFire && rotateBeforeFireDuration > 0.0f) {
        if (_preRotateCoroutine.isSet()) stopRoutine(_preRotateCoroutine);
        _preRotateCoroutine.reset();
        const RoutineHandle turn = startRoutine(RotateThenFireCoroutine(currentTarget_, rotateBeforeFireDuration));
        // A turn that fires in its first step may see a fire listener request again; that turn keeps its handle.
        if (turn.isSet() || !_preRotateCoroutine.isSet()) _preRotateCoroutine = turn;
    } else {
        FaceTargetInstant(currentTarget_);
        FireAnimatorOrFallback();
    }

    if (debugLogs) {
        Log::info("[GrappleAuto] Grapple requested. Target at " + TextFormat::vector(currentTarget_) +
                  " (score " + TextFormat::fixed(score, 2) + "), variant " + std::to_string(variant) +
                  ". Animator assigned: " + (animator ? "True" : "False"));
    }
    // Raised after the fire step, so with an instant turn and no animator, listeners hear
    // OnGrappleFired before OnGrappleStart.
    OnGrappleStart.invoke();
}

int GrappleAuto::ClassifyGrappleVariant(const Vector3& targetWorld) const {
    Transform* root = playerRoot.get();
    if (!root) return 2;
    const Vector3 origin = ropeStartTransform ? ropeStartTransform->position() : root->position();
    const Vector3 facing = Vector3::projectOnPlane(root->forward(), Vector3::up()).normalized();
    const Vector3 d = targetWorld - origin;
    const Vector3 flat = Vector3::projectOnPlane(d, Vector3::up()).normalized();
    const float angle = Vector3::angle(facing, flat);
    const float len = d.magnitude();
    // Rounding could push the ratio just past 1, where asin gives NaN, hence the clamp. A target 4
    // units ahead and 3 up has length 5 and a ratio of 0.6, about 37 degrees, which is variant 1.
    const float elevation = len > 1e-5f ? std::asin(Mathf::clamp(d.y / len, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;

    // The side test comes before the elevation tests, so a target far off to the side gets 4 or 5
    // however high it is. Otherwise 2 is the middle case: it covers -10 to 25 degrees and is also
    // the answer without a root.
    if (angle > 65.0f) {
        const float dx = targetWorld.x - origin.x;
        const float dz = targetWorld.z - origin.z;
        return std::sqrt(dx * dx + dz * dz) < 3.0f ? 5 : 4;
    }
    if (elevation > 25.0f) return 1;
    if (elevation > 5.0f) return 2;
    if (elevation < -10.0f) return 3;
    return 2;
}

bool GrappleAuto::RequirePart(bool present, const char* field, const char* consequence) {
    if (present) return true;
    if (debugLogs) warnings_.require(false, "GrappleAuto", field, consequence);
    return false;
}

Vector3 GrappleAuto::HorizontalDirectionTo(const Vector3& target) const {
    // Dereferences playerRoot, so both callers test it first.
    const Vector3 rootPos = playerRoot->position();
    return (Vector3{target.x, rootPos.y, target.z} - rootPos).normalized();
}

void GrappleAuto::FaceTargetInstant(const Vector3& target) {
    Transform* root = playerRoot.get();
    if (!root) return;
    const Vector3 dir = HorizontalDirectionTo(target);
    // A zero direction, for a target straight overhead or below, offers no heading to look along,
    // so the root keeps its rotation.
    if (dir.sqrMagnitude() > 1e-4f && rotatePlayerRoot) root->setRotation(Quaternion::lookRotation(dir, Vector3::up()));
}

// The target is taken by value because the routine lives on after the call that started it; a
// reference to currentTarget_ would follow later changes or a reset.
Routine GrappleAuto::RotateThenFireCoroutine(Vector3 target, float duration) {
    if (!playerRoot) {
        FireAnimatorOrFallback();
        co_return;
    }
    const Quaternion start = playerRoot->rotation();
    const Vector3 dir = HorizontalDirectionTo(target);
    if (dir.sqrMagnitude() < 1e-4f) {
        FireAnimatorOrFallback();
        co_return;
    }
    const Quaternion goal = Quaternion::lookRotation(dir, Vector3::up());
    float t = 0.0f;
    while (true) {
        // The root may go away mid-turn; the turn then rotates nothing and still fires on time.
        Transform* root = playerRoot.get();
        if (rotatePlayerRoot) RequirePart(root != nullptr, "playerRoot", "the turn rotates nothing");
        // The end is tested before time is added, so the fire comes one frame after the turn is
        // complete. With 0.12 s and frames of 0.05 s, t runs 0.05, 0.10, 0.15, and the next frame
        // fires.
        if (t >= duration) {
            if (rotatePlayerRoot && root) root->setRotation(goal);
            // Cleared before firing: a fire listener may call TryGrapple, which stops any handle
            // still set, and that would be this running routine.
            _preRotateCoroutine.reset();
            FireAnimatorOrFallback();
            co_return;
        }
        t += Time::deltaTime();
        const float r = Mathf::clamp01(t / duration);
        // Eases in and out: a quarter of the time gives about 0.16 of the turn, half gives exactly
        // half.
        const float k = 3.0f * r * r - 2.0f * r * r * r;
        if (rotatePlayerRoot && root) root->setRotation(Quaternion::slerp(start, goal, k));
        co_await nextFrame();
    }
}

void GrappleAuto::FireAnimatorOrFallback() {
    Animator* anim = animator.get();
    // Without an animator the line is fired at once. With one, this only sets parameters, and the
    // line starts when Animation_OnGrappleFired is called.
    if (!anim) {
        Animation_OnGrappleFired();
        return;
    }
    // Classified again because the turn has changed the facing: a target that was a side case (4
    // or 5) at the request is usually ahead by now and gets 1, 2 or 3.
    if (!animatorVariantParam.empty()) anim->setInteger(animatorVariantParam, ClassifyGrappleVariant(currentTarget_));
    if (!animatorFireTrigger.empty()) anim->setTrigger(animatorFireTrigger);
}

// ---------------------------------------------------------------------------------------------------------------
// Line, pull, stop and hand IK

Vector3 GrappleAuto::GetRopeStartWorld() const {
    if (ropeStartTransform) return ropeStartTransform->position();
    if (playerRoot) return playerRoot->transformPoint(ropeStartLocalOffset);
    return transform().position();
}

void GrappleAuto::AimHandGoal() {
    const Vector3 offset =
        ropeStartTransform ? ropeStartTransform->transformVector(ikTargetLocalOffset) : ikTargetLocalOffset;
    // The goal is a fixed world position and does not follow the body, so it is computed at fire
    // and again at attach.
    _ikPosition = GetRopeStartWorld() + offset;
    _ikRotation = Quaternion::lookRotation((currentTarget_ - _ikPosition).normalized(), Vector3::up());
    _ikActive = useAnimatorIK;
}

void GrappleAuto::Animation_OnGrappleFired() {
    if (debugLogs) Log::info("[GrappleAuto] Animation_OnGrappleFired called.");
    OnGrappleFired.invoke();
    AimHandGoal();
    // A repeated fire replaces the growing line, so two routines never write the same points or
    // attach twice. LineGrowCoroutine waits at least once before it ends, so storing its handle
    // here comes before its own reset.
    if (_lineCoroutine.isSet()) stopRoutine(_lineCoroutine);
    _lineCoroutine = startRoutine(LineGrowCoroutine(currentTarget_));
}

Routine GrappleAuto::LineGrowCoroutine(Vector3 target) {
    // Without a line there is nothing to draw, but the attach still follows after a short wait, so
    // the pull does not depend on the rope.
    if (!rope) {
        co_await waitSeconds(0.05f);
        _lineCoroutine.reset();
        Animation_OnGrappleAttached();
        co_return;
    }
    rope->setEnabled(true);
    const int segs = std::max(3, ropeSegments);
    rope->setPositionCount(segs);
    const Vector3 start = GetRopeStartWorld();
    float time = 0.0f;
    // Growth time rises with distance: 20 units take 0.06 + 0.12 = 0.18 s. The floor keeps the
    // duration above zero, since it is a divisor below.
    const float duration = std::max(0.02f, Vector3::distance(start, target) * 0.003f + lineGrowBaseDuration);
    const float last = static_cast<float>(segs - 1);

    while (duration > time) {
        if (LineRenderer* line = rope.get(); RequirePart(line != nullptr, "rope", "the growing line is not drawn")) {
            for (int i = 0; i < segs; ++i) {
                // All points are spread over the part grown so far. At half the duration the last
                // point has u = 0.5 and the others lie evenly between 0 and that.
                const float u = Mathf::clamp01((time / duration) * static_cast<float>(i) / last);
                line->setPosition(i, EvaluateRopePoint(start, target, u));
            }
        }
        time += Time::deltaTime();
        co_await nextFrame();
    }
    // The loop stops without drawing the finished curve, so the full length is written once here.
    if (LineRenderer* line = rope.get(); RequirePart(line != nullptr, "rope", "the growing line is not drawn")) {
        for (int i = 0; i < segs; ++i)
            line->setPosition(i, EvaluateRopePoint(start, target, static_cast<float>(i) / last));
    }
    // Cleared first, because the attach stops any line handle still set, and that would be this
    // routine.
    _lineCoroutine.reset();
    Animation_OnGrappleAttached();
}

Vector3 GrappleAuto::EvaluateRopePoint(const Vector3& a, const Vector3& b, float t) const {
    const float len = Vector3::distance(a, b);
    const Vector3 dir = len > 1e-5f ? (b - a) / len : Vector3::zero();
    const Vector3 side = Vector3::cross(dir, Vector3::up()).normalized();
    // The control point of a quadratic Bezier curve sits above the midpoint and slightly to the
    // side. For a length of 10 and a bulge of 0.6 it is raised 0.72 and shifted 0.12; the curve's
    // middle gets half of each, 0.36 and 0.06.
    const Vector3 c = a + (b - a) * 0.5f + Vector3::up() * (len * ropeBulge * 0.12f) + side * (len * ropeBulge * 0.02f);
    const float u = 1.0f - t;
    return a * (u * u) + c * (2.0f * u * t) + b * (t * t);
}

void GrappleAuto::SetRopeToTargetInstant(const Vector3& target) {
    LineRenderer* line = rope.get();
    if (!line) return;
    const int n = std::max(3, ropeSegments);
    line->setPositionCount(n);
    const Vector3 start = GetRopeStartWorld();
    const float last = static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) line->setPosition(i, EvaluateRopePoint(start, target, static_cast<float>(i) / last));
}

void GrappleAuto::Animation_OnGrappleAttached() {
    if (debugLogs) Log::info("[GrappleAuto] Animation_OnGrappleAttached called.");
    // An attach can arrive while the line still grows, from a clip or a projectile. Left running,
    // the growth would attach a second time at its end and restart the pull.
    if (_lineCoroutine.isSet()) {
        stopRoutine(_lineCoroutine);
        _lineCoroutine.reset();
    }
    if (LineRenderer* line = rope.get()) {
        line->setEnabled(true);
        SetRopeToTargetInstant(currentTarget_);
    }
    // Listeners run before the pull starts, so on a first attach IsGrappling is still false for
    // them.
    OnGrappleAttached.invoke();
    if (Animator* anim = animator.get(); anim && !animatorAttachedTrigger.empty())
        anim->setTrigger(animatorAttachedTrigger);
    AimHandGoal();
    StartGrappleTo(currentTarget_);
}

void GrappleAuto::StartGrappleTo(const Vector3& worldTarget) {
    if (_moveRoutine.isSet()) stopRoutine(_moveRoutine);
    _moveRoutine.reset();
    const RoutineHandle pull = startRoutine(MoveTo(worldTarget));
    // A pull that ends in its first step raises OnGrappleStop, whose listener may start the next pull at once;
    // that pull keeps its handle, so a cancel or a later attach still stops it.
    if (pull.isSet() || !_moveRoutine.isSet()) _moveRoutine = pull;
}

Routine GrappleAuto::MoveTo(Vector3 worldTarget) {
    isGrappling_ = true;
    if (Rigidbody* body = _rb.get()) {
        // A pull restarted by a second attach finds gravity already off by the first one: keep the earlier flag.
        if (!_gravitySaved) {
            _prevUseGravity = body->useGravity();
            _gravitySaved = true;
        }
        // The pull sets the whole motion itself; gravity or leftover velocity would add to each
        // step.
        body->setUseGravity(false);
        body->setVelocity(Vector3::zero());
    }
    float boostTimer = startBoostTime;
    if (LineRenderer* line = rope.get()) line->setEnabled(true);

    while (true) {
        Transform* root = playerRoot.get();
        if (!root) {
            StopGrappleInternal();
            co_return;
        }
        const Vector3 delta = worldTarget - root->position();
        const float d = delta.magnitude();
        // Tested before moving, so a target already within stopDistance ends the pull in its first
        // step. A step should stay short beside this zone, or it could jump across: 30 units per
        // second at 0.0167 s is 0.5 units against a radius of 2.
        if (d <= stopDistance) {
            StopGrappleInternal();
            co_return;
        }
        // The floor matters only if stopDistance is negative, when d can reach zero here.
        const Vector3 dir = delta / std::max(d, 1e-4f);
        const float dt = Time::deltaTime();

        // Nearly vertical travel has no usable heading, so the root then keeps its rotation.
        if (rotateTowardsTravel && dir.x * dir.x + dir.z * dir.z > 1e-4f) {
            const Quaternion travel = Quaternion::lookRotation({dir.x, 0.0f, dir.z}, Vector3::up());
            root->setRotation(Quaternion::slerp(root->rotation(), travel, dt * 12.0f));
        }

        float speed = pullSpeed;
        if (boostTimer > 0.0f) {
            // The boost fades linearly to the normal speed. With a speed of 20, a boost of 1.5 and
            // 0.2 s, the pull starts at 30, is at 25 after 0.1 s and then settles at 20.
            const float k = Mathf::clamp01(1.0f - boostTimer / std::max(startBoostTime, 1e-4f));
            speed = pullSpeed * (startBoost + (1.0f - startBoost) * k);
            boostTimer -= dt;
        }
        const Vector3 step = dir * speed * dt;

        // One mover is used per frame, by preference: the controller, then the body, and the bare
        // transform only when neither exists.
        if (CharacterController* cc = _cc.get()) {
            cc->move(step);
        } else if (Rigidbody* body = _rb.get()) {
            body->movePosition(body->position() + step);
        } else {
            root->setPosition(root->position() + step);
        }

        // The line start moves with the player, so the whole curve is redrawn after every step.
        if (rope) SetRopeToTargetInstant(worldTarget);
        co_await nextFrame();
    }
}

void GrappleAuto::StopGrappleInternal() {
    // MoveTo calls this from inside its own routine and returns right after. In its first step the
    // handle is not stored yet, so there may be nothing to stop here. A pending turn is left
    // alone; only CancelGrapple ends that.
    if (_moveRoutine.isSet()) {
        stopRoutine(_moveRoutine);
        _moveRoutine.reset();
    }
    if (_lineCoroutine.isSet()) {
        stopRoutine(_lineCoroutine);
        _lineCoroutine.reset();
    }
    EndGrappleState();
}

void GrappleAuto::EndGrappleState() {
    // Only a flag this grapple's pull saved is written back; otherwise the body's gravity is not ours to set.
    if (_gravitySaved) {
        if (Rigidbody* body = _rb.get()) body->setUseGravity(_prevUseGravity);
        _gravitySaved = false;
    }
    if (LineRenderer* line = rope.get()) line->setEnabled(false);
    _ikActive = false;
    isGrappling_ = false;
    currentCollider_ = nullptr;
    currentTarget_ = Vector3::zero();
    // Raised last, with the state already idle, so a listener may request the next grapple
    // straight away.
    OnGrappleStop.invoke();
}

void GrappleAuto::Animation_OnGrapplePullComplete() {
    if (debugLogs) Log::info("[GrappleAuto] Animation_OnGrapplePullComplete called.");
    _ikActive = false;
    StopGrappleInternal();
}

void GrappleAuto::CancelGrapple() {
    if (debugLogs) Log::info("[GrappleAuto] CancelGrapple called.");
    // All three phases are stopped before the state is cleared, so none can fire or attach
    // afterwards with a zeroed target. A cancel while idle passes through as well and still raises
    // OnGrappleStop.
    for (RoutineHandle* h : {&_preRotateCoroutine, &_lineCoroutine, &_moveRoutine}) {
        if (!h->isSet()) continue;
        stopRoutine(*h);
        h->reset();
    }
    if (Animator* anim = animator.get(); anim && !animatorCancelTrigger.empty()) anim->setTrigger(animatorCancelTrigger);
    EndGrappleState();
}

void GrappleAuto::NotifyProjectileAttached(Vector3 hitPoint, Ref<Collider> hitCollider) {
    // This entry skips the scan with its gates, the turn and the line's growth: the given point is
    // taken as it is and the pull starts from there.
    currentTarget_ = hitPoint;
    currentCollider_ = hitCollider;
    Animation_OnGrappleAttached();
}

void GrappleAuto::onIKPass(int /*layer*/) {
    Animator* anim = animator.get();
    if (!anim || !useAnimatorIK) return;
    // The weight moves at a steady rate: at a blend speed of 8 it goes from 0 to 1 in 0.125 s, and
    // back in the same time once the grapple ends, so the hand does not snap.
    const float goal = _ikActive ? ikTargetWeight : 0.0f;
    // A negative blend speed would push the weight away from its goal; it holds still instead.
    _ikWeight = Mathf::moveTowards(_ikWeight, goal, std::max(0.0f, ikBlendSpeed * Time::deltaTime()));
    // Only the four limbs are goals; any other number names nothing to write.
    if (!RequirePart(ikHand >= 0 && ikHand <= 3, "an IK goal (0 to 3) in ikHand", "no hand goal is written")) return;
    const auto hand = static_cast<AvatarIKGoal>(ikHand);
    // Near zero, explicit zeros are written so that the animator drops the last weights and the
    // hand returns to its clip.
    if (_ikWeight > 0.001f) {
        anim->setIKPositionWeight(hand, _ikWeight);
        anim->setIKRotationWeight(hand, _ikWeight);
        anim->setIKPosition(hand, _ikPosition);
        anim->setIKRotation(hand, _ikRotation);
    } else {
        anim->setIKPositionWeight(hand, 0.0f);
        anim->setIKRotationWeight(hand, 0.0f);
    }
}
