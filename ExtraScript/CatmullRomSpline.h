#pragma once
#include <span>
#include <vector>

#include "platform/core/Vector3.h"

/// Uniform Catmull-Rom curve through ordered control points, open or closed, with t in 0..1 over the whole curve.
/// Beside the exact curve it keeps tables of samples taken at even steps of t (t, point, cumulative chord length);
/// points, distance-to-t and closest-t come from those tables, tangents from the exact curve. The tables are rebuilt
/// by the first query after a change and keep their storage from one rebuild to the next.
class CatmullRomSpline {
public:
    std::vector<platform::Vector3> controlPoints;
    bool loop = false;
    int samplesPerSegment = 40;

    /// Copies pts into controlPoints (reusing its storage), sets loop and marks the tables stale.
    void SetControlPoints(std::span<const platform::Vector3> pts, bool loopSpline);
    /// Marks the tables stale after controlPoints, loop or samplesPerSegment were changed in place.
    void MarkDirty();

    /// Point on the sample polyline at t; t at or beyond an end gives that end's sample, no samples give zero.
    platform::Vector3 GetPoint(float t);
    /// Unit direction of the exact curve at t from a two-sided difference; never zero (falls back to +z).
    platform::Vector3 GetTangent(float t);
    /// t that lies distance along the sample polyline, the distance clamped to 0..GetTotalLength().
    float GetTAtDistance(float distance);
    /// Length of the whole sample polyline.
    float GetTotalLength();
    /// t of the table sample nearest worldPos (lowest index on a tie); refineSamples does not change the result.
    float GetClosestT(const platform::Vector3& worldPos, int refineSamples);

private:
    friend struct CatmullRomSplineInspector;

    void RebuildIfNeeded();
    platform::Vector3 GetPointOnSpline(float t) const;
    platform::Vector3 GetControlPoint(int index) const;
    static platform::Vector3 CatmullRom(const platform::Vector3& p0, const platform::Vector3& p1,
                                        const platform::Vector3& p2, const platform::Vector3& p3, float t);

    std::vector<float> sampleTs;
    std::vector<platform::Vector3> samplePoints;
    std::vector<float> cumulativeLengths;
    float totalLength = 0.0f;
    bool dirty = true;
};
