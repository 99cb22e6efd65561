// Raising a hook is on per-frame paths (found-target and grapple hooks): it must not allocate.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

struct Listening : Component {
    int calls = 0;
    bool callOperation(std::string_view name) override {
        if (name != "OnTargetFoundByTheFinder") return false;
        ++calls;
        return true;
    }
};

// A large capturing listener and an operation with a long name: both beyond small-object storage.
void BM_EventHookInvoke(benchmark::State& state) {
    Engine engine;
    auto& target = engine.createObject("listener").addComponent<Listening>();
    engine.flushCreation();
    EventHook<float> hook;
    std::string context(96, 'c');
    float sum = 0;
    hook.addListener([context, &sum](float v) { sum += v + static_cast<float>(context.size()); });
    hook.addOperation(target, "OnTargetFoundByTheFinder");
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        hook.invoke(1.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(AllocationCounter::count() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventHookInvoke);

}  // namespace
