#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

// N static colliders spread over a 1 km square; queries are small and local, so their cost should follow the
// colliders near them, not N. Fixed iterations make each benchmark run once, so each scene is built once.
void scatter(Engine& engine, int n) {
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    engine.beginBatch();
    for (int i = 0; i < n; ++i) {
        auto& go = engine.createObject("c");
        go.transform().setPosition({next() * 1000.0f - 500.0f, 0, next() * 1000.0f - 500.0f});
        if (i % 2) go.addComponent<SphereCollider>();
        else go.addComponent<BoxCollider>();
    }
    engine.endBatch();
    // A collider right at the query spot, so every query has something to find.
    engine.createObject("target").addComponent<SphereCollider>();
    engine.flushCreation();
}

// Heap allocations per query made through operator new (the backend's own allocator is not counted).
void countAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(AllocationCounter::count() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_OverlapSphereBuffer(benchmark::State& state) {
    Engine engine;
    scatter(engine, static_cast<int>(state.range(0)));
    Collider* buffer[16];
    int found = 0;
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        found = Physics::overlapSphere({0.2f, 0, 0.1f}, 2.0f, buffer, 16);
        benchmark::DoNotOptimize(found);
    }
    countAllocations(state, before);
    state.counters["found"] = found;
}

void BM_Raycast20m(benchmark::State& state) {
    Engine engine;
    scatter(engine, static_cast<int>(state.range(0)));
    RaycastHit hit;
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        bool any = Physics::raycast({-10, 0, 0.1f}, {1, 0, 0}, hit, 20.0f);
        benchmark::DoNotOptimize(any);
    }
    countAllocations(state, before);
}

void BM_SphereCast10m(benchmark::State& state) {
    Engine engine;
    scatter(engine, static_cast<int>(state.range(0)));
    RaycastHit hit;
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        bool any = Physics::sphereCast({-5, 0, 0.1f}, 0.3f, {1, 0, 0}, hit, 10.0f);
        benchmark::DoNotOptimize(any);
    }
    countAllocations(state, before);
}

BENCHMARK(BM_OverlapSphereBuffer)->Arg(10)->Arg(1000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast20m)->Arg(10)->Arg(1000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCast10m)->Arg(10)->Arg(1000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
