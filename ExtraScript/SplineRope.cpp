/*
 * Keeps a spline rope in step with its control transforms and mounts players that enter its
 * trigger. Each update collects the control positions, rebuilds the curve, samples it into
 * sampledPoints and hands those to the line renderer. The sampling has to follow the curve's
 * rebuild, and the renderer setup has to follow the sampling, because each reads the result of the
 * step before. Trigger entry works apart from this and passes the rope to the player's
 * RopeController.
 */
#include "ExtraScript/SplineRope.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ExtraScript/RopeController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

using platform::Vector3;

void SplineRope::RebuildSpline() {
    spline.samplesPerSegment =
        std::clamp(samplesPerSegment, MIN_SPLINE_SAMPLES_PER_SEGMENT, MAX_SAMPLES_PER_SEGMENT);

    controlPositions.clear();
    if (controlPointTransforms) {
        for (const auto& t : *controlPointTransforms)
            if (t) controlPositions.push_back(t->position());
    }
    spline.SetControlPoints(controlPositions, loop);
    CacheSampledPoints();
}

// Samples the curve evenly in t, both ends included. Four entries without a loop at 40 samples
// give 3 segments, a count of 120 and 121 points; with the loop it is 4 segments and 161 points.
// Empty entries count here although the curve skips them. The lower limit of 2 keeps the division
// valid for zero or negative settings and for missing control points.
void SplineRope::CacheSampledPoints() {
    const std::int64_t entries =
        controlPointTransforms ? static_cast<std::int64_t>(controlPointTransforms->size()) : 0;
    const std::int64_t segments = std::max<std::int64_t>(1, entries - 1 + (loop ? 1 : 0));
    // Only the upper limit applies here, so a setting of 3 draws 3 samples per segment while the
    // curve's own tables use 6.
    const std::int64_t perSegment = std::min(samplesPerSegment, MAX_SAMPLES_PER_SEGMENT);
    const std::int64_t count = std::max<std::int64_t>(2, perSegment * segments);

    // resize() keeps the storage of earlier rebuilds; the renderer receives the same points either way.
    sampledPoints.resize(static_cast<std::size_t>(count) + 1);
    const float countF = static_cast<float>(count);
    for (std::int64_t i = 0; i <= count; ++i)
        sampledPoints[static_cast<std::size_t>(i)] = spline.GetPoint(static_cast<float>(i) / countF);
}

void SplineRope::EnsureLineRendererIfNeeded() {
    platform::LineRenderer* lr = lineRenderer.get();
    if (!lr) return;
    lr->setPositionCount(static_cast<int>(sampledPoints.size()));
    lr->startWidth = lineWidth;
    lr->endWidth = lineWidth;
    // A material that is already assigned is kept; the default is created only where there is
    // none.
    if (!lr->sharedMaterial)
        lr->sharedMaterial = std::make_shared<platform::Material>(platform::Shader::find("Sprites/Default"));
}

void SplineRope::UpdateLineVisualization() {
    platform::LineRenderer* lr = lineRenderer.get();
    if (!lr || sampledPoints.empty()) return;
    lr->setPositions(sampledPoints.data(), static_cast<int>(sampledPoints.size()));
    lr->startWidth = lineWidth;
    lr->endWidth = lineWidth;
}

void SplineRope::makeOwnColliderTrigger() {
    if (auto* c = getComponent<platform::Collider>()) c->setTrigger(true);
}

void SplineRope::onCreate() {
    trigger = getComponent<platform::Collider>();
    if (trigger) trigger->setTrigger(true);
    RebuildSpline();
    EnsureLineRendererIfNeeded();
}

void SplineRope::onUpdate() {
    RebuildSpline();
    UpdateLineVisualization();
}

void SplineRope::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& go = other.gameObject();
    if (!go.compareTag("Player")) return;
    // Presence is recorded before the mounting tests, so it holds even when auto-attach is off or
    // refused.
    playerInside = true;
    player = other.transform();
    if (!autoAttachOnEnter) return;

    RopeController* controller = go.getComponent<RopeController>();
    if (!controller) return;
    if (!controller->CanAutoAttach(autoAttachCooldown)) return;
    if (autoAttachMaxSpeed > 0.0f) {
        const platform::Rigidbody* body = go.getComponent<platform::Rigidbody>();
        // A player without a rigidbody counts as standing still and passes. With the default
        // limit, 2.5 still mounts and 2.6 does not.
        const float speed = body ? body->velocity().magnitude() : 0.0f;
        if (speed > autoAttachMaxSpeed) return;
    }
    controller->MountSplineRope(this);
}

void SplineRope::onTriggerExit(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    player.reset();
    playerInside = false;
}

void SplineRope::onEditorReset() { makeOwnColliderTrigger(); }

void SplineRope::onEditorValidate() {
    RebuildSpline();
    EnsureLineRendererIfNeeded();
    UpdateLineVisualization();
}

void SplineRope::onDrawGizmos() {
    if (!showGizmos || !controlPointTransforms || controlPointTransforms->size() < 2) return;
    // Rebuilding here lets the overlay follow moved control points without relying on an earlier
    // update.
    RebuildSpline();
    const auto& entries = *controlPointTransforms;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        const Vector3 p = entries[i]->position();
        platform::DebugDraw::sphere(p, 0.05f, gizmoColor);
        // An empty entry leaves a gap in the control polygon, though the sampled curve runs on
        // past it.
        if (i + 1 < entries.size() && entries[i + 1])
            platform::DebugDraw::line(p, entries[i + 1]->position(), gizmoColor);
    }
    if (sampledPoints.size() >= 2) {
        for (std::size_t i = 1; i < sampledPoints.size(); ++i)
            platform::DebugDraw::line(sampledPoints[i - 1], sampledPoints[i], gizmoColor);
    }
}
