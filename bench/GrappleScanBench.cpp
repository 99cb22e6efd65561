// Aimed grapple costs: one target scan against levels of growing size, and a frame of the pull with its line.
#include <benchmark/benchmark.h>

#include <cmath>

#include "ExtraScript/Grappling/EdgeGrappleFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/AllocationCounter.h"

struct GrappleAutoProbe {
    static bool find(GrappleAuto& g, platform::Vector3& p, platform::Ref<platform::Collider>& c, float& s) {
        return g.FindBestTarget(p, c, s);
    }
};

namespace {

using namespace platform;

constexpr int kGrappleLayer = 8;

/// A flat level of ledges on a 10-unit grid (so the aim always meets the same few, whatever the level's size),
/// a camera at one corner looking along the rows, and a grapple aiming with it.
struct Level {
    Engine engine;
    GrappleAuto* grapple = nullptr;

    explicit Level(int colliders) {
        Log::setFallbackEnabled(false);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(colliders))));
        engine.beginBatch();
        for (int i = 0; i < colliders; ++i) {
            auto& go = engine.createObject("Ledge");
            go.setLayer(kGrappleLayer);
            go.transform().setPosition({static_cast<float>(i % side) * 10.0f, 6.0f, static_cast<float>(i / side) * 10.0f});
            go.addComponent<BoxCollider>().size = {2, 1, 2};
        }
        auto& camObject = engine.createObject("Camera");
        camObject.transform().setPosition({0, 6, -10});
        auto& cam = camObject.addComponent<Camera>();
        auto& player = engine.createObject("Player");
        grapple = &player.addComponent<GrappleAuto>();
        grapple->aimCamera = &cam;
        grapple->playerRoot = &player.transform();
        grapple->grappleMask = LayerMask::of(kGrappleLayer);
        grapple->debugLogs = false;
        engine.endBatch();
        engine.flushCreation();
        Physics::syncTransforms();
    }
};

void BM_FindBestTarget(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    Vector3 point;
    Ref<Collider> col;
    float score = 0;
    if (!GrappleAutoProbe::find(*level.grapple, point, col, score)) state.SkipWithError("the scan found no ledge");
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        bool found = GrappleAutoProbe::find(*level.grapple, point, col, score);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(point);
    }
    state.counters["allocs_per_scan"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindBestTarget)->Arg(10)->Arg(1000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One frame of a running pull: the hover scan, the pull step and the full redraw of the 12-point line.
void BM_PullFrame(benchmark::State& state) {
    Level level(1000);
    auto& lineObject = level.engine.createObject("Line");
    level.grapple->rope = &lineObject.addComponent<LineRenderer>();
    level.grapple->hoverRefresh = 0;
    level.grapple->pullSpeed = 0.001f;  // never arrives while measured
    level.engine.frame(1.0f / 60.0f);
    level.grapple->NotifyProjectileAttached({0, 100, 1000}, nullptr);
    level.engine.runFrames(5, 1.0f / 60.0f);
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) level.engine.frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::count() - before), benchmark::Counter::kAvgIterations);
    if (!level.grapple->IsGrappling()) state.SkipWithError("the pull ended while measured");
}
BENCHMARK(BM_PullFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
