#pragma once
#include <optional>
#include <vector>

#include "ExtraScript/CatmullRomSpline.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Color.h"

namespace platform {
class Collider;
class LineRenderer;
}  // namespace platform

/// A rope in the level: a Catmull-Rom curve through the world positions of its control transforms, re-read every
/// frame, drawn by an optional line renderer. Its own collider becomes a trigger volume that mounts a player
/// carrying a RopeController on entry.
class SplineRope : public platform::Component {
public:
    /// Highest samples per segment the rope uses; larger settings are read as this (the setting's range is 6..200).
    static constexpr int MAX_SAMPLES_PER_SEGMENT = 200;
    /// Lowest samples per segment of the curve's tables.
    static constexpr int MIN_SPLINE_SAMPLES_PER_SEGMENT = 6;

    // Control Points
    /// The control points in order; entries may be empty (skipped by the curve). Absent: no array at all.
    std::optional<std::vector<platform::Ref<platform::Transform>>> controlPointTransforms;

    // Spline Settings
    bool loop = false;
    /// Samples per segment: for the curve's tables (raised to at least 6) and for the drawn points (as set).
    int samplesPerSegment = 40;

    // Visualization
    bool showGizmos = true;
    platform::Color gizmoColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    platform::Ref<platform::LineRenderer> lineRenderer;
    float lineWidth = 0.05f;

    // Auto-Mount (auto-attach on enter)
    bool autoAttachOnEnter = true;
    float autoAttachCooldown = 0.6f;
    /// Greatest entry speed that still mounts; 0 or less switches the test off.
    float autoAttachMaxSpeed = 2.5f;

    CatmullRomSpline spline;

    /// Re-reads the control transforms, rebuilds the curve and the drawn points.
    void RebuildSpline();
    platform::Vector3 GetPointAtT(float t) { return spline.GetPoint(t); }
    platform::Vector3 GetTangentAtT(float t) { return spline.GetTangent(t); }
    float GetTotalLength() { return spline.GetTotalLength(); }
    float GetTAtDistance(float dist) { return spline.GetTAtDistance(dist); }
    float GetClosestT(const platform::Vector3& worldPos) { return spline.GetClosestT(worldPos, 8); }

    /// The drawn points of the last rebuild (world positions).
    const std::vector<platform::Vector3>& drawnPoints() const { return sampledPoints; }
    /// Whether a collider tagged "Player" entered and none has left since.
    bool isPlayerInside() const { return playerInside; }

    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    /// Editor reset: the own collider, if any, becomes a trigger volume.
    void onEditorReset();
    /// Editor edit: rebuilds and refreshes the line renderer.
    void onEditorValidate();
    /// Editor overlay through DebugDraw: control point spheres, control polygon and the drawn curve.
    void onDrawGizmos();

private:
    void CacheSampledPoints();
    void EnsureLineRendererIfNeeded();
    void UpdateLineVisualization();
    void makeOwnColliderTrigger();

    platform::Ref<platform::Collider> trigger;
    bool playerInside = false;
    platform::Ref<platform::Transform> player;
    // Both keep their storage between rebuilds, so a steady rope allocates nothing per frame.
    std::vector<platform::Vector3> sampledPoints;
    std::vector<platform::Vector3> controlPositions;
};
