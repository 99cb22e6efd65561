/*
 * Turns control points into a smooth curve and answers queries by t, by distance or by nearest
 * position. Each change only sets a flag; the next public query calls RebuildIfNeeded, which walks
 * the curve once and fills three parallel tables, where one index means the same sample in each.
 * GetPoint and GetTAtDistance bisect a table and interpolate between two neighbours, GetClosestT
 * scans the points, and GetTangent evaluates the curve directly. Both bisected tables must stay in
 * ascending order.
 */
#include "ExtraScript/CatmullRomSpline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/core/Mathf.h"

using platform::Mathf;
using platform::Vector3;

namespace {

// The segment polynomial split into its per-segment coefficients, so a rebuild can reuse them for every sample of
// a segment. eval() keeps the operation order of CatmullRom, so both give the same bits.
struct Segment {
    // These are twice the real coefficients; eval halves the sum. At u = 0 the result is p1 and at
    // u = 1 it is p2, so neighbouring segments meet at the control points.
    Vector3 twoP1, a, b, c;

    Segment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
        : twoP1(p1 * 2.0f),
          a(p2 - p0),
          b(p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3),
          c(-p0 + p1 * 3.0f - p2 * 3.0f + p3) {}

    Vector3 eval(float u) const {
        const float u2 = u * u;
        const float u3 = u * u * u;
        return (twoP1 + a * u + b * u2 + c * u3) * 0.5f;
    }
};

// floor(clamp(u, 0, last)) as an index. The clamped value is never negative, so truncation is the floor; a NaN u
// gives segment 0 instead of an undefined conversion.
int segmentIndex(float u, float last) {
    const float c = u > 0.0f ? (u < last ? u : last) : 0.0f;
    return static_cast<int>(c);
}

struct SearchResult {
    bool found;
    std::ptrdiff_t index;  // the match, or the index of the first entry above the key
};

// Plain bisection with float comparisons; on equal runs it returns whichever equal entry it meets first.
SearchResult bisect(const std::vector<float>& table, float key) {
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(table.size()) - 1;
    while (lo <= hi) {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        const float entry = table[static_cast<std::size_t>(mid)];
        if (entry == key) return {true, mid};
        if (entry < key) lo = mid + 1;
        else hi = mid - 1;
    }
    // Every entry before lo is below the key and every entry from lo on is above it; lo equals the
    // table size when the key is above them all.
    return {false, lo};
}

}  // namespace

void CatmullRomSpline::SetControlPoints(std::span<const Vector3> pts, bool loopSpline) {
    controlPoints.assign(pts.begin(), pts.end());
    loop = loopSpline;
    dirty = true;
}

void CatmullRomSpline::MarkDirty() { dirty = true; }

Vector3 CatmullRomSpline::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                     float t) {
    return Segment(p0, p1, p2, p3).eval(t);
}

Vector3 CatmullRomSpline::GetControlPoint(int index) const {
    const int n = static_cast<int>(controlPoints.size());
    // The % operator keeps the sign of the index, hence the added n: with 4 points, index -1 gives
    // -1, then 3, the last point. An open curve repeats its end points as the missing neighbours.
    // Needs at least one control point.
    const int i = loop ? ((index % n) + n) % n : (index < 0 ? 0 : (index > n - 1 ? n - 1 : index));
    return controlPoints[static_cast<std::size_t>(i)];
}

Vector3 CatmullRomSpline::GetPointOnSpline(float t) const {
    const int n = static_cast<int>(controlPoints.size());
    if (n == 0) return Vector3::zero();
    if (n == 1) return controlPoints[0];
    // Repeated end points would also give a straight line here, but with uneven speed in t.
    if (n == 2 && !loop) return controlPoints[0] + (controlPoints[1] - controlPoints[0]) * Mathf::clamp01(t);

    // A closed curve has one more segment, from the last point back to the first: 4 points give 4
    // segments instead of 3.
    const int segments = loop ? n : n - 1;
    const float u = static_cast<float>(segments) * t;
    // With 4 segments, t = 1 gives u = 4, which is limited to segment 3 with local parameter 1,
    // the end of that segment.
    const int i = segmentIndex(u, static_cast<float>(segments - 1));
    return CatmullRom(GetControlPoint(i - 1), GetControlPoint(i), GetControlPoint(i + 1), GetControlPoint(i + 2),
                      u - static_cast<float>(i));
}

void CatmullRomSpline::RebuildIfNeeded() {
    if (!dirty) return;
    dirty = false;
    totalLength = 0.0f;

    const int n = static_cast<int>(controlPoints.size());
    if (n == 0) {
        // Empty tables are what the queries test for to return their zero results.
        sampleTs.clear();
        samplePoints.clear();
        cumulativeLengths.clear();
        return;
    }
    if (n == 1) {
        sampleTs.assign(1, 0.0f);
        samplePoints.assign(1, controlPoints[0]);
        cumulativeLengths.assign(1, 0.0f);
        return;
    }

    const int segments = loop ? n : n - 1;
    // 64-bit so that a large samplesPerSegment cannot overflow the step count.
    const std::int64_t steps = static_cast<std::int64_t>(segments) * samplesPerSegment;
    // The extra sample is the start: 3 segments of 40 make 120 steps and 121 samples. A
    // samplesPerSegment of zero or less leaves only the start sample.
    const std::size_t count = steps >= 1 ? static_cast<std::size_t>(steps) + 1 : 1;

    // resize() keeps the capacity of earlier rebuilds, so a steady rope allocates nothing here.
    sampleTs.resize(count);
    samplePoints.resize(count);
    cumulativeLengths.resize(count);
    float* ts = sampleTs.data();
    Vector3* points = samplePoints.data();
    float* lengths = cumulativeLengths.data();

    ts[0] = 0.0f;
    points[0] = GetPointOnSpline(0.0f);
    lengths[0] = 0.0f;
    // Leaves before the division by the step count, which may be zero here; the total length stays
    // 0.
    if (count == 1) return;

    const float stepsF = static_cast<float>(steps);
    const bool straight = n == 2 && !loop;
    const float lastSegment = static_cast<float>(segments - 1);
    // No segment has index -1, so the first curved sample builds its coefficients.
    int cachedSegment = -1;
    Segment segment(Vector3::zero(), Vector3::zero(), Vector3::zero(), Vector3::zero());
    Vector3 previous = points[0];
    float length = 0.0f;

    // The same evaluation as GetPointOnSpline, with the segment coefficients computed once per segment.
    for (std::size_t k = 1; k < count; ++k) {
        // Dividing afresh instead of adding up a step avoids drift, and the last sample gets
        // exactly 1.
        const float t = static_cast<float>(k) / stepsF;
        Vector3 p;
        if (straight) {
            p = controlPoints[0] + (controlPoints[1] - controlPoints[0]) * Mathf::clamp01(t);
        } else {
            const float u = static_cast<float>(segments) * t;
            const int i = segmentIndex(u, lastSegment);
            if (i != cachedSegment) {
                segment = Segment(GetControlPoint(i - 1), GetControlPoint(i), GetControlPoint(i + 1),
                                  GetControlPoint(i + 2));
                cachedSegment = i;
            }
            p = segment.eval(u - static_cast<float>(i));
        }
        // Chord lengths are not negative, so the running sum never falls, as bisect needs.
        length += (p - previous).magnitude();
        ts[k] = t;
        points[k] = p;
        lengths[k] = length;
        previous = p;
    }
    totalLength = length;
}

Vector3 CatmullRomSpline::GetPoint(float t) {
    RebuildIfNeeded();
    if (samplePoints.empty()) return Vector3::zero();
    if (t <= 0.0f) return samplePoints.front();
    if (t >= 1.0f) return samplePoints.back();

    const SearchResult r = bisect(sampleTs, t);
    if (r.found) return samplePoints[static_cast<std::size_t>(r.index)];
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(sampleTs.size()) - 1;
    // The found index is the first sample above t, so t lies between it and the one before. With
    // samples at 0, 0.25, 0.5, 0.75 and 1, t = 0.3 gives index 2 and f = 0.2 between samples 1 and
    // 2. A NaN t passes both end tests and gets index 0; the bounds then select the first sample.
    const auto lo = static_cast<std::size_t>(r.index - 1 > 0 ? r.index - 1 : 0);
    const auto hi = static_cast<std::size_t>(r.index < last ? r.index : last);
    const float tLo = sampleTs[lo];
    const float tHi = sampleTs[hi];
    const float f = tLo == tHi ? 0.0f : Mathf::clamp01((t - tLo) / (tHi - tLo));
    return samplePoints[lo] + (samplePoints[hi] - samplePoints[lo]) * f;
}

Vector3 CatmullRomSpline::GetTangent(float t) {
    RebuildIfNeeded();
    // At the ends the clamp makes the difference one-sided: t = 0 compares 0 with 0.001.
    const Vector3 a = GetPointOnSpline(Mathf::clamp01(t - 0.001f));
    const Vector3 b = GetPointOnSpline(Mathf::clamp01(t + 0.001f));
    const Vector3 d = (b - a).normalized();
    return d.sqrMagnitude() <= 0.000001f ? Vector3::forward() : d;
}

float CatmullRomSpline::GetTAtDistance(float distance) {
    RebuildIfNeeded();
    if (cumulativeLengths.empty()) return 0.0f;
    float d = distance > totalLength ? totalLength : distance;
    d = d < 0.0f ? 0.0f : d;

    // Coinciding points give runs of equal lengths, where any t of the run may be returned.
    const SearchResult r = bisect(cumulativeLengths, d);
    if (r.found) return sampleTs[static_cast<std::size_t>(r.index)];
    if (r.index <= 0) return sampleTs.front();
    if (static_cast<std::size_t>(r.index) >= cumulativeLengths.size()) return sampleTs.back();
    const auto lo = static_cast<std::size_t>(r.index - 1);
    const auto hi = static_cast<std::size_t>(r.index);
    const float lenLo = cumulativeLengths[lo];
    const float lenHi = cumulativeLengths[hi];
    // With lengths 0, 2, 6 at t 0, 0.5, 1, distance 3 gives f = 0.25 and t = 0.625.
    const float f = lenLo == lenHi ? 0.0f : Mathf::clamp01((d - lenLo) / (lenHi - lenLo));
    return sampleTs[lo] + (sampleTs[hi] - sampleTs[lo]) * f;
}

float CatmullRomSpline::GetTotalLength() {
    RebuildIfNeeded();
    return totalLength;
}

float CatmullRomSpline::GetClosestT(const Vector3& worldPos, int /*refineSamples*/) {
    RebuildIfNeeded();
    if (samplePoints.empty()) return 0.0f;
    float best = std::numeric_limits<float>::max();
    std::size_t bestIndex = 0;
    // Scans the whole table, so the cost grows with the sample count, and the answer is no finer
    // than the sample spacing, 1/120 in t for 3 segments of 40.
    for (std::size_t i = 0; i < samplePoints.size(); ++i) {
        const float sq = (samplePoints[i] - worldPos).sqrMagnitude();
        if (sq < best) {
            best = sq;
            bestIndex = i;
        }
    }
    return sampleTs[bestIndex];
}
