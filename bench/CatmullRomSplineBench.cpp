// Rope spline costs: the per-frame rebuild, the ride's three queries, and a crowd of ropes rebuilt together.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "ExtraScript/CatmullRomSpline.h"

using platform::Vector3;

namespace {

constexpr int kSamples = 40;

std::array<Vector3, 4> ropePoints(float phase) {
    // A sagging rope whose middle sways a little, as a rope with moving control transforms would.
    const float sway = 0.3f * std::sin(phase);
    return {Vector3{0, 5, 0}, Vector3{3, 3.5f + sway, 1}, Vector3{7, 3.2f - sway, 2}, Vector3{10, 5, 2}};
}

// Counts reallocations of the spline's storage by watching its data pointers, which move only when a vector
// reallocates. The spline owns no other heap storage.
struct StorageWatch {
    const void* ptrs[4] = {};
    std::size_t changes = 0;

    void observe(const CatmullRomSpline& s, const void* ts, const void* ps, const void* ls) {
        const void* now[4] = {s.controlPoints.data(), ts, ps, ls};
        for (int i = 0; i < 4; ++i) {
            if (now[i] != ptrs[i]) ++changes;
            ptrs[i] = now[i];
        }
    }
};

}  // namespace

struct CatmullRomSplineInspector {
    static const void* ts(const CatmullRomSpline& s) { return s.sampleTs.data(); }
    static const void* points(const CatmullRomSpline& s) { return s.samplePoints.data(); }
    static const void* lengths(const CatmullRomSpline& s) { return s.cumulativeLengths.data(); }
};

namespace {

void watch(StorageWatch& w, const CatmullRomSpline& s) {
    w.observe(s, CatmullRomSplineInspector::ts(s), CatmullRomSplineInspector::points(s),
              CatmullRomSplineInspector::lengths(s));
}

// Rebuild of one rope spline: copy 4 points, then the first query refills 121 samples.
void BM_Rebuild4Points40Samples(benchmark::State& state) {
    CatmullRomSpline spline;
    spline.samplesPerSegment = kSamples;
    const auto a = ropePoints(0.0f), b = ropePoints(1.0f);
    spline.SetControlPoints(a, false);
    spline.GetTotalLength();
    StorageWatch w;
    watch(w, spline);
    w.changes = 0;
    bool flip = false;
    for (auto _ : state) {
        spline.SetControlPoints(flip ? a : b, false);
        flip = !flip;
        benchmark::DoNotOptimize(spline.GetTotalLength());
        watch(w, spline);
    }
    state.counters["reallocs/iter"] =
        benchmark::Counter(static_cast<double>(w.changes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Rebuild4Points40Samples)->MinTime(0.2);

// The floor under a rebuild: 121 bare evaluations of the uniform segment polynomial over the same 3 segments,
// with no tables, no chords and no square roots.
void BM_Bare121CurveEvaluations(benchmark::State& state) {
    const auto a = ropePoints(0.0f), b = ropePoints(1.0f);
    bool flip = false;
    for (auto _ : state) {
        const auto& p = flip ? a : b;
        flip = !flip;
        benchmark::DoNotOptimize(p.data());
        Vector3 sum{};
        constexpr int steps = 3 * kSamples;
        for (int k = 0; k <= steps; ++k) {
            const float u = 3.0f * (static_cast<float>(k) / static_cast<float>(steps));
            const int i = static_cast<int>(u > 0.0f ? (u < 2.0f ? u : 2.0f) : 0.0f);
            const Vector3& p0 = p[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
            const Vector3& p1 = p[static_cast<std::size_t>(i)];
            const Vector3& p2 = p[static_cast<std::size_t>(i + 1)];
            const Vector3& p3 = p[static_cast<std::size_t>(i + 2 < 3 ? i + 2 : 3)];
            const float l = u - static_cast<float>(i);
            sum += (p1 * 2.0f + (p2 - p0) * l + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (l * l) +
                    (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * (l * l * l)) *
                   0.5f;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Bare121CurveEvaluations)->MinTime(0.2);

// What the ride asks of the rope each frame: distance to t, the point and the tangent at that t.
void BM_RideQueries(benchmark::State& state) {
    CatmullRomSpline spline;
    spline.samplesPerSegment = kSamples;
    spline.SetControlPoints(ropePoints(0.0f), false);
    const float length = spline.GetTotalLength();
    float d = 0.0f;
    for (auto _ : state) {
        d += 0.37f;
        if (d > length) d -= length;
        const float t = spline.GetTAtDistance(d);
        benchmark::DoNotOptimize(spline.GetPoint(t));
        benchmark::DoNotOptimize(spline.GetTangent(t));
    }
}
BENCHMARK(BM_RideQueries)->MinTime(0.2);

// A frame of 1,000 ropes, each rebuilding its spline from moved control points.
void BM_Rebuild1000Splines(benchmark::State& state) {
    constexpr int kRopes = 1000;
    std::vector<CatmullRomSpline> splines(kRopes);
    std::vector<std::array<Vector3, 4>> points[2];
    for (int f = 0; f < 2; ++f) {
        for (int r = 0; r < kRopes; ++r) points[f].push_back(ropePoints(static_cast<float>(r) * 0.01f + f));
    }
    for (int r = 0; r < kRopes; ++r) {
        splines[static_cast<std::size_t>(r)].SetControlPoints(points[0][static_cast<std::size_t>(r)], false);
        splines[static_cast<std::size_t>(r)].GetTotalLength();
    }
    StorageWatch w[kRopes];
    for (int r = 0; r < kRopes; ++r) watch(w[r], splines[static_cast<std::size_t>(r)]);
    int frame = 0;
    for (auto _ : state) {
        frame ^= 1;
        for (std::size_t r = 0; r < splines.size(); ++r) {
            splines[r].SetControlPoints(points[frame][r], false);
            benchmark::DoNotOptimize(splines[r].GetTotalLength());
        }
    }
    std::size_t changes = 0;
    for (int r = 0; r < kRopes; ++r) {
        const std::size_t before = w[r].changes;
        watch(w[r], splines[static_cast<std::size_t>(r)]);
        changes += w[r].changes - before;
    }
    state.counters["reallocs"] = static_cast<double>(changes);
    state.counters["ropes/s"] = benchmark::Counter(static_cast<double>(kRopes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Rebuild1000Splines)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

}  // namespace

// The benchmark target links no main of its own; this is the one for the whole executable.
