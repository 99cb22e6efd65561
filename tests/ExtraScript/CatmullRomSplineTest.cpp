/*
 * Pins down a spline that samples its curve into three parallel tables (t, point, length so far)
 * and answers point, length and distance queries from them. Setting control points only leaves the
 * tables dirty; the next query that needs them rebuilds them, so tests that inspect the tables
 * make such a query first. Tangents come from the exact curve and follow the control points at
 * once. The tests go from degenerate input through table contents and lookups to stale tables,
 * storage reuse and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "ExtraScript/CatmullRomSpline.h"

using platform::Vector3;

// Gives the tests the spline's internal tables and curve functions. The table accessors return
// references to the live vectors and do not trigger a rebuild, so on a dirty spline they show the
// old or empty state.
struct CatmullRomSplineInspector {
    static const std::vector<float>& ts(const CatmullRomSpline& s) { return s.sampleTs; }
    static const std::vector<Vector3>& points(const CatmullRomSpline& s) { return s.samplePoints; }
    static const std::vector<float>& lengths(const CatmullRomSpline& s) { return s.cumulativeLengths; }
    static float total(const CatmullRomSpline& s) { return s.totalLength; }
    static bool dirty(const CatmullRomSpline& s) { return s.dirty; }
    static Vector3 curve(const CatmullRomSpline& s, float t) { return s.GetPointOnSpline(t); }
    static Vector3 control(const CatmullRomSpline& s, int i) { return s.GetControlPoint(i); }
    static Vector3 segment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
        return CatmullRomSpline::CatmullRom(p0, p1, p2, p3, u);
    }
};
using Peek = CatmullRomSplineInspector;

namespace {

const std::vector<Vector3> kFour{{0, 0, 0}, {2, 1, 0}, {4, 0, 3}, {6, 2, 1}};

CatmullRomSpline make(const std::vector<Vector3>& pts, bool loop, int samples = 40) {
    CatmullRomSpline s;
    s.samplesPerSegment = samples;
    // SetControlPoints keeps the sample count, so it can be set beforehand. No table exists yet
    // when the spline is returned.
    s.SetControlPoints(pts, loop);
    return s;
}

void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Exact comparison, for results that must come unchanged from a table, a control point or a fixed
// vector. Computed results go through expectNear.
void expectSame(const Vector3& a, const Vector3& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace

TEST(CatmullRomSpline, NewSplineIsDirtyWithDefaults) {
    CatmullRomSpline s;
    EXPECT_TRUE(Peek::dirty(s));
    EXPECT_TRUE(s.controlPoints.empty());
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.samplesPerSegment, 40);
    EXPECT_TRUE(Peek::ts(s).empty());
}

// The parameter is the loop flag, so each degenerate input is tried both open and closed.
class DegenerateSpline : public ::testing::TestWithParam<bool> {};

TEST_P(DegenerateSpline, NoPointsGiveFixedResults) {
    CatmullRomSpline s = make({}, GetParam());
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        expectSame(s.GetPoint(t), Vector3::zero());
        expectSame(s.GetTangent(t), Vector3::forward());
    }
    EXPECT_EQ(s.GetTAtDistance(-1.0f), 0.0f);
    EXPECT_EQ(s.GetTAtDistance(3.0f), 0.0f);
    EXPECT_EQ(s.GetTotalLength(), 0.0f);
    EXPECT_EQ(s.GetClosestT({1, 2, 3}, 8), 0.0f);
    EXPECT_TRUE(Peek::ts(s).empty());
    EXPECT_TRUE(Peek::points(s).empty());
    EXPECT_TRUE(Peek::lengths(s).empty());
}

TEST_P(DegenerateSpline, OnePointIsTheWholeCurve) {
    const Vector3 p{3, -1, 2};
    CatmullRomSpline s = make({p}, GetParam());
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
        expectSame(s.GetPoint(t), p);
        expectSame(s.GetTangent(t), Vector3::forward());
    }
    EXPECT_EQ(s.GetTotalLength(), 0.0f);
    EXPECT_EQ(s.GetTAtDistance(5.0f), 0.0f);
    EXPECT_EQ(s.GetClosestT({9, 9, 9}, 8), 0.0f);
    // A single point still gets one sample of length 0, whereas an empty spline has empty tables.
    ASSERT_EQ(Peek::ts(s).size(), 1u);
    EXPECT_EQ(Peek::lengths(s)[0], 0.0f);
}

TEST_P(DegenerateSpline, NoStepsLeaveOnlyTheFirstSample) {
    // Zero or negative counts give no steps, so the table holds just the sample at t = 0 and each
    // t leads to the first control point.
    for (int samples : {0, -3}) {
        CatmullRomSpline s = make({{1, 2, 3}, {4, 0, 0}, {0, 5, 0}}, GetParam(), samples);
        for (float t : {0.0f, 0.4f, 1.0f}) expectSame(s.GetPoint(t), {1, 2, 3});
        EXPECT_EQ(s.GetTotalLength(), 0.0f);
        EXPECT_EQ(s.GetTAtDistance(1.0f), 0.0f);
        EXPECT_EQ(Peek::ts(s).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(OpenAndClosed, DegenerateSpline, ::testing::Bool());

TEST(CatmullRomSpline, TwoOpenPointsGiveTheLine) {
    const Vector3 a{1, 0, 0}, b{4, 4, 0};
    CatmullRomSpline s = make({a, b}, false);
    expectNear(s.GetPoint(0.5f), {2.5f, 2, 0});
    // The offset is (3, 4, 0), so the length is 5 and the unit tangent below is (0.6, 0.8, 0).
    EXPECT_NEAR(s.GetTotalLength(), 5.0f, 1e-5f);
    const auto& pts = Peek::points(s);
    ASSERT_EQ(pts.size(), 41u);
    // Even steps in t must give even steps along the line. Repeating the end points as neighbours
    // in the cubic would ease the ends instead: at u = 0.025 it yields (u + 3u² - 2u³) / 2, about
    // 0.0134 of the way.
    for (std::size_t i = 0; i < pts.size(); ++i) expectNear(pts[i], a + (b - a) * (static_cast<float>(i) / 40.0f));
    // The values 0.0005 and 0.9995 lie so close to the ends that a probe on both sides could leave
    // the range 0 to 1.
    for (float t : {0.0f, 0.0005f, 0.5f, 0.9995f, 1.0f}) expectNear(s.GetTangent(t), {0.6f, 0.8f, 0}, 1e-4f);
}

TEST(CatmullRomSpline, TangentOfVeryClosePointsFallsBackToForward) {
    // 0.004 apart: the probes, 0.002 of t apart at most, lie within 0.00001 of each other.
    CatmullRomSpline s = make({{0, 0, 0}, {0.004f, 0, 0}}, false);
    for (float t : {0.0f, 0.5f, 1.0f}) expectSame(s.GetTangent(t), Vector3::forward());
}

TEST(CatmullRomSpline, TwoClosedPointsRunThereAndBack) {
    const Vector3 a{0, 0, 0}, b{0, 0, 10};
    CatmullRomSpline s = make({a, b}, true);
    EXPECT_EQ(Peek::ts(s).size(), 0u);  // lazily rebuilt
    expectNear(s.GetPoint(0.5f), b);
    expectNear(s.GetPoint(1.0f), a);
    // Two segments of 40 steps plus the final sample at t = 1 make 81.
    EXPECT_EQ(Peek::ts(s).size(), 81u);
    EXPECT_NEAR(s.GetTotalLength(), 20.0f, 1e-3f);
    // Every sample stays on the line: the curve comes to rest at each point instead of overshooting.
    for (const Vector3& p : Peek::points(s)) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_GE(p.z, -1e-6f);
        EXPECT_LE(p.z, 10.0f + 1e-5f);
    }
}

TEST(CatmullRomSpline, FourPointsHitTheirEnds) {
    CatmullRomSpline open = make(kFour, false);
    expectSame(open.GetPoint(0.0f), kFour[0]);
    // The end is computed from the cubic and may round, while the start reproduces its control
    // point exactly.
    expectNear(open.GetPoint(1.0f), kFour[3]);
    EXPECT_EQ(Peek::ts(open).size(), 121u);

    CatmullRomSpline closed = make(kFour, true);
    expectNear(closed.GetPoint(1.0f), kFour[0]);
    // Closing adds a fourth segment back to the start: 4 * 40 + 1 = 161, against 3 * 40 + 1 = 121
    // when open.
    EXPECT_EQ(Peek::ts(closed).size(), 161u);
}

// One table shape. The points field says how many of the test's five control points are used, so
// it must lie between 2 and 5.
struct TableCase {
    std::size_t points;
    bool loop;
    int samples;
};
// Cases print as their settings, not as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.points << " points, " << (c.loop ? "closed" : "open") << ", " << c.samples << " samples"; }

class SplineTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(SplineTables, HoldTheEvenStepsAndTheirChordSums) {
    const TableCase c = GetParam();
    const std::vector<Vector3> pts{{0, 0, 0}, {2, 1, 0}, {4, 0, 3}, {6, 2, 1}, {3, 3, 3}};
    CatmullRomSpline s = make({pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(c.points)}, c.loop, c.samples);
    // Called for its side effect: it builds the tables that the references below refer to.
    s.GetTotalLength();
    const auto& ts = Peek::ts(s);
    const auto& ps = Peek::points(s);
    const auto& ls = Peek::lengths(s);
    // Five closed points with 3 samples give (4 + 1) * 3 = 15 steps and so 16 entries.
    const int steps = static_cast<int>(c.points - 1 + (c.loop ? 1 : 0)) * c.samples;
    ASSERT_EQ(ts.size(), static_cast<std::size_t>(steps) + 1);
    ASSERT_EQ(ps.size(), ts.size());
    ASSERT_EQ(ls.size(), ts.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        // Each t must be a single division. Adding up a step size would gather rounding errors and
        // could miss the exact 1 expected at the end.
        EXPECT_EQ(ts[i], static_cast<float>(i) / static_cast<float>(steps));
        expectSame(ps[i], Peek::curve(s, ts[i]));  // table points are the exact curve, bit for bit
        if (i > 0) {
            EXPECT_GT(ts[i], ts[i - 1]);
            // Added up from the first chord on in float, since another order or precision could
            // round differently and fail the exact comparison.
            sum += (ps[i] - ps[i - 1]).magnitude();
        }
        EXPECT_EQ(ls[i], sum);
    }
    EXPECT_EQ(Peek::total(s), ls.back());
    EXPECT_EQ(ts.back(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SplineTables,
                         ::testing::Values(TableCase{2, false, 1}, TableCase{2, true, 7}, TableCase{3, false, 6},
                                           TableCase{3, true, 40}, TableCase{4, false, 40}, TableCase{4, true, 13},
                                           TableCase{5, false, 200}, TableCase{5, true, 3}));

TEST(CatmullRomSpline, SegmentFormulaIsUniformCatmullRom) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 5};
    expectSame(Peek::segment(p0, p1, p2, p3, 0.0f), p1);
    expectNear(Peek::segment(p0, p1, p2, p3, 1.0f), p2);
    // The midpoint weights are -1, 9, 9 and -1 sixteenths, which gives (2, 2.25, 0.25) for these
    // points.
    expectNear(Peek::segment(p0, p1, p2, p3, 0.5f), (p1 * 9.0f + p2 * 9.0f - p0 - p3) / 16.0f);
    // Derivative at u = 0 is half the difference of the neighbours.
    const float h = 1e-3f;
    // The probe at -h lies outside the segment, which is fine for a plain cubic; the expected
    // slope is (1.5, 1, 0.5).
    expectNear((Peek::segment(p0, p1, p2, p3, h) - Peek::segment(p0, p1, p2, p3, -h)) / (2 * h), (p2 - p0) * 0.5f,
               2e-3f);
}

TEST(CatmullRomSpline, ControlPointLookupWrapsWhenClosedAndClampsWhenOpen) {
    struct Case {
        bool loop;
        int index;
        std::size_t expected;
    };
    // Closed indices wrap below zero too: -5 becomes 3 with four points, where the plain %
    // operator would leave -1. Open indices stop at the ends, so 7 becomes 3.
    for (const Case c : {Case{true, -1, 3}, Case{true, 4, 0}, Case{true, -5, 3}, Case{true, 9, 1},
                         Case{false, -1, 0}, Case{false, 7, 3}, Case{false, 2, 2}}) {
        CatmullRomSpline s = make(kFour, c.loop);
        expectSame(Peek::control(s, c.index), kFour[c.expected]);
    }
}

TEST(CatmullRomSpline, CurvePassesThroughEveryControlPoint) {
    for (bool loop : {false, true}) {
        CatmullRomSpline s = make(kFour, loop);
        // Control point k sits at t = k / segments, so the second one is at 1/3 when open and at
        // 1/4 when closed.
        const float segments = loop ? 4.0f : 3.0f;
        for (std::size_t k = 0; k < kFour.size(); ++k)
            expectNear(Peek::curve(s, static_cast<float>(k) / segments), kFour[k]);
    }
}

TEST(CatmullRomSpline, PointAtASampleIsExactAndBetweenSamplesOnTheChord) {
    // Six samples per segment keep the chords coarse, so a point on the chord differs clearly from
    // one on the curve.
    CatmullRomSpline s = make(kFour, false, 6);
    s.GetTotalLength();
    const auto ts = Peek::ts(s);
    const auto ps = Peek::points(s);
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
        expectSame(s.GetPoint(ts[k]), ps[k]);
        const float t = ts[k] + 0.25f * (ts[k + 1] - ts[k]);
        expectNear(s.GetPoint(t), ps[k] + (ps[k + 1] - ps[k]) * 0.25f);
    }
    // Out of range, the point stops at the first or last sample, while the tangent falls back to a
    // fixed vector.
    expectSame(s.GetPoint(-0.2f), ps.front());
    expectSame(s.GetPoint(1.7f), ps.back());
}

TEST(CatmullRomSpline, TAtDistanceClampsToTheEnds) {
    CatmullRomSpline s = make(kFour, false);
    const float total = s.GetTotalLength();
    EXPECT_EQ(s.GetTAtDistance(-3.0f), 0.0f);
    EXPECT_EQ(s.GetTAtDistance(0.0f), 0.0f);
    // The full length must give exactly 1, not a value rounded just below it.
    EXPECT_EQ(s.GetTAtDistance(total), 1.0f);
    EXPECT_EQ(s.GetTAtDistance(total + 5.0f), 1.0f);
}

TEST(CatmullRomSpline, PointAtDistanceLiesThatFarAlongThePolyline) {
    for (bool loop : {false, true}) {
        CatmullRomSpline s = make(kFour, loop);
        const float total = s.GetTotalLength();
        const auto& ps = Peek::points(s);
        const auto& ls = Peek::lengths(s);
        for (float fraction : {0.0f, 0.013f, 0.25f, 0.5f, 0.777f, 0.999f, 1.0f}) {
            const float d = total * fraction;
            // A plain linear search for the chord that holds d serves as the reference. The bound
            // k + 2 keeps k + 1 a valid index, so the full length falls on the last chord.
            std::size_t k = 0;
            while (k + 2 < ls.size() && ls[k + 1] < d) ++k;
            const Vector3 expected = ps[k] + (ps[k + 1] - ps[k]) * ((d - ls[k]) / (ls[k + 1] - ls[k]));
            // Going from distance to t and from t to point interpolates twice, hence the wider
            // tolerance.
            expectNear(s.GetPoint(s.GetTAtDistance(d)), expected, 1e-4f);
        }
    }
}

TEST(CatmullRomSpline, TAtDistanceOverZeroLengthChordsStaysInTheirRun) {
    // All points equal: every chord is zero, the length is zero and any distance lands on a sample of the run.
    CatmullRomSpline s = make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false, 4);
    EXPECT_EQ(s.GetTotalLength(), 0.0f);
    const float t = s.GetTAtDistance(2.0f);
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
    expectSame(s.GetPoint(t), {1, 1, 1});
    expectSame(s.GetTangent(0.5f), Vector3::forward());
}

TEST(CatmullRomSpline, TangentIsUnitAlongTheCurveAndForwardOutOfRange) {
    CatmullRomSpline s = make(kFour, false);
    for (float t : {0.0f, 0.2f, 0.5f, 1.0f}) EXPECT_NEAR(s.GetTangent(t).magnitude(), 1.0f, 1e-5f);
    // At the ends the difference is one-sided and follows the first and last chords.
    EXPECT_GT(Vector3::dot(s.GetTangent(0.0f), (kFour[1] - kFour[0]).normalized()), 0.9f);
    // With only points inside the range to probe, the end tangent leans on the last chord; 0.9
    // allows for the bend of the curve.
    EXPECT_GT(Vector3::dot(s.GetTangent(1.0f), (kFour[3] - kFour[2]).normalized()), 0.9f);
    expectSame(s.GetTangent(1.5f), Vector3::forward());
    expectSame(s.GetTangent(-0.5f), Vector3::forward());
}

TEST(CatmullRomSpline, ClosestTPicksTheNearestSampleAndTheLowerOnATie) {
    CatmullRomSpline s = make({{0, 0, 0}, {4, 0, 0}}, false, 2);  // samples at x = 0, 2, 4
    struct Case {
        Vector3 query;
        float t;
    };
    // x = 1 is equally far from the samples at 0 and 2, so the lower t = 0 wins. (3, 5, 0) ties
    // between 2 and 4 and gives 0.5, while 1.1 is simply nearer to 2.
    for (const Case c : {Case{{1, 0, 0}, 0.0f}, Case{{3, 5, 0}, 0.5f}, Case{{1.1f, 0, 0}, 0.5f},
                         Case{{-9, 0, 0}, 0.0f}, Case{{9, 0, 0}, 1.0f}}) {
        // The second argument must not change these results: x = 1.1 gives the sample's 0.5 even
        // with 100, not the curve's own 0.275.
        for (int refine : {0, 8, 100}) EXPECT_EQ(s.GetClosestT(c.query, refine), c.t);
    }
}

TEST(CatmullRomSpline, SetControlPointsCopiesAndKeepsTheSampleCount) {
    std::vector<Vector3> pts{{0, 0, 0}, {10, 0, 0}};
    CatmullRomSpline s;
    s.samplesPerSegment = 5;
    s.SetControlPoints(pts, false);
    // If the spline kept a reference to the caller's vector, these edits would give it a third
    // point and a different length.
    pts[1] = {0, 0, 99};
    pts.push_back({1, 1, 1});
    EXPECT_EQ(s.samplesPerSegment, 5);
    EXPECT_EQ(s.controlPoints.size(), 2u);
    expectNear(s.GetPoint(1.0f), {10, 0, 0});
    EXPECT_NEAR(s.GetTotalLength(), 10.0f, 1e-5f);
}

TEST(CatmullRomSpline, InPlaceChangesNeedMarkDirtyExceptForTheTangent) {
    CatmullRomSpline s = make({{0, 0, 0}, {10, 0, 0}}, false);
    s.GetTotalLength();
    // Writing to the public vector bypasses SetControlPoints, so nothing marks the tables as
    // outdated.
    s.controlPoints[1] = {0, 10, 0};
    expectNear(s.GetPoint(1.0f), {10, 0, 0});       // old tables
    expectNear(s.GetTangent(0.5f), {0, 1, 0});      // exact curve follows at once
    s.MarkDirty();
    expectNear(s.GetPoint(1.0f), {0, 10, 0});
}

TEST(CatmullRomSpline, RebuildKeepsTheTableStorage) {
    CatmullRomSpline s = make(kFour, false);
    s.GetTotalLength();
    const float* ts = Peek::ts(s).data();
    const Vector3* ps = Peek::points(s).data();
    const float* ls = Peek::lengths(s).data();
    std::vector<Vector3> moved = kFour;
    for (Vector3& p : moved) p += {0, 1, 0};
    // Same number of points and samples, so the new tables fit into the storage already allocated.
    s.SetControlPoints(moved, false);
    // This query forces the rebuild; without it the pointers would be compared before anything had
    // been refilled.
    expectNear(s.GetPoint(0.0f), moved[0]);
    EXPECT_EQ(Peek::ts(s).data(), ts);
    EXPECT_EQ(Peek::points(s).data(), ps);
    EXPECT_EQ(Peek::lengths(s).data(), ls);
}

TEST(CatmullRomSpline, NanInputsGiveTheStartInsteadOfGarbage) {
    // Comparisons with NaN are false, so range checks can let it through to an index computation.
    // Here the point must be the first one, t must be 0 and the tangent must be forward.
    const float nan = std::nanf("");
    CatmullRomSpline s = make(kFour, false);
    expectSame(s.GetPoint(nan), kFour[0]);
    expectSame(s.GetTangent(nan), Vector3::forward());
    EXPECT_EQ(s.GetTAtDistance(nan), 0.0f);
    EXPECT_EQ(s.GetClosestT({nan, 0, 0}, 8), 0.0f);
}
