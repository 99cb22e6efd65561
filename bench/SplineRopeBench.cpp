// Rope object costs: one rope's per-frame rebuild (control transforms -> curve -> drawn points -> line renderer),
// the ride's three queries, and a level of 1,000 ropes rebuilt in one frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "ExtraScript/SplineRope.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"

using platform::Vector3;

namespace {

constexpr int kSamples = 40;

struct RopeScene {
    platform::Engine engine;
    std::vector<SplineRope*> ropes;
    std::vector<platform::Transform*> middles;  // the swaying control points

    explicit RopeScene(int count) {
        platform::Log::setFallbackEnabled(false);
        for (int r = 0; r < count; ++r) {
            auto& go = engine.createObject("Rope");
            go.transform().setPosition({static_cast<float>(r % 40) * 12.0f, 0, static_cast<float>(r / 40) * 4.0f});
            auto& line = go.addComponent<platform::LineRenderer>();
            auto& rope = go.addComponent<SplineRope>();
            rope.samplesPerSegment = kSamples;
            rope.lineRenderer = &line;
            const Vector3 local[4] = {{0, 5, 0}, {3, 3.5f, 1}, {7, 3.2f, 2}, {10, 5, 2}};
            std::vector<platform::Ref<platform::Transform>> points;
            for (int i = 0; i < 4; ++i) {
                auto& p = engine.createObject("Point", &go.transform());
                p.transform().setLocalPosition(local[i]);
                points.emplace_back(p.transform());
                if (i == 1 || i == 2) middles.push_back(&p.transform());
            }
            rope.controlPointTransforms = std::move(points);
            ropes.push_back(&rope);
        }
        engine.frame(1.0f / 60.0f);
    }

    // Moves the middle control points a little, as an animated rope would.
    void sway(float phase) {
        const float s = 0.3f * std::sin(phase);
        for (std::size_t i = 0; i < middles.size(); ++i) {
            Vector3 p = middles[i]->localPosition();
            p.y = (i % 2 == 0 ? 3.5f : 3.2f) + (i % 2 == 0 ? s : -s);
            middles[i]->setLocalPosition(p);
        }
    }
};

// Counts moves of the drawn-point storage and the renderer's storage; they move only when a vector reallocates.
struct StorageWatch {
    std::vector<const void*> seen;
    std::size_t changes = 0;
    void observe(std::size_t i, const void* p) {
        if (i >= seen.size()) seen.resize(i + 1, nullptr);
        if (seen[i] != p && seen[i] != nullptr) ++changes;
        seen[i] = p;
    }
    void observe(const std::vector<SplineRope*>& ropes) {
        for (std::size_t r = 0; r < ropes.size(); ++r) {
            observe(2 * r, ropes[r]->drawnPoints().data());
            observe(2 * r + 1, ropes[r]->lineRenderer->positions().data());
        }
    }
};

// One rope's per-frame step: re-read 4 control transforms, rebuild 121 samples, resample 121 drawn points, hand
// them to the line renderer. Compare with BM_Bare121CurveEvaluations.
void BM_RopeFrameRebuild(benchmark::State& state) {
    RopeScene scene(1);
    SplineRope& rope = *scene.ropes[0];
    StorageWatch w;
    w.observe(scene.ropes);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.1f;
        scene.sway(phase);
        rope.onUpdate();
        benchmark::DoNotOptimize(rope.drawnPoints().data());
        w.observe(scene.ropes);
    }
    state.counters["reallocs"] = static_cast<double>(w.changes);
}
BENCHMARK(BM_RopeFrameRebuild)->MinTime(0.2);

// The ride's three rope queries per frame: distance to t, point and tangent at t.
void BM_RopeRideQueries(benchmark::State& state) {
    RopeScene scene(1);
    SplineRope& rope = *scene.ropes[0];
    const float length = rope.GetTotalLength();
    float d = 0.0f;
    for (auto _ : state) {
        d += 0.05f;
        if (d > length) d -= length;
        const float t = rope.GetTAtDistance(d);
        benchmark::DoNotOptimize(rope.GetPointAtT(t));
        benchmark::DoNotOptimize(rope.GetTangentAtT(t));
    }
}
BENCHMARK(BM_RopeRideQueries)->MinTime(0.2);

// A level of 1,000 swaying ropes: the per-frame steps of all of them.
void BM_Rope1000FrameRebuilds(benchmark::State& state) {
    RopeScene scene(1000);
    StorageWatch w;
    w.observe(scene.ropes);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.1f;
        scene.sway(phase);
        for (SplineRope* rope : scene.ropes) rope->onUpdate();
        w.observe(scene.ropes);
    }
    state.counters["reallocs"] = static_cast<double>(w.changes);
}
BENCHMARK(BM_Rope1000FrameRebuilds)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The same level stepped as whole engine frames (the ropes' steps plus the engine's own walk).
void BM_Rope1000EngineFrame(benchmark::State& state) {
    RopeScene scene(1000);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.1f;
        scene.sway(phase);
        scene.engine.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Rope1000EngineFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
