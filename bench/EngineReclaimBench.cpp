// Destroying many objects at once (an encounter cleared, a scene unloaded): the end-of-frame reclaim must stay
// linear in what exists.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace platform;

namespace {

// Gives each object updating components, so the frame has updates to run and the reclaim has
// components to remove as well as objects.
struct Ticker : Component {
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

void BM_DestroyHalfTheObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a fresh scene because the timed part destroys half of it; a
        // heap-held engine can be ended at a chosen point.
        auto owner = std::make_unique<Engine>();
        Engine& engine = *owner;
        std::vector<GameObject*> objects;
        engine.beginBatch();
        for (int i = 0; i < n; ++i) {
            auto& go = engine.createObject("o");
            go.addComponent<Ticker>();
            go.addComponent<Ticker>();
            objects.push_back(&go);
        }
        engine.endBatch();
        engine.frame(1.0f / 60.0f);
        state.ResumeTiming();
        // Taking every second object leaves survivors between the gaps: with 1000 objects, 500 go,
        // and 1000 of the 2000 tickers with them.
        for (int i = 0; i < n; i += 2) engine.destroy(*objects[static_cast<std::size_t>(i)]);
        engine.frame(1.0f / 60.0f);
        state.PauseTiming();
        // Ends the engine while the clock is stopped, so tearing down the survivors is not
        // measured.
        owner.reset();
        state.ResumeTiming();
    }
    // Gives Complexity() the size to fit the measured times against.
    state.SetComplexityN(n);
}
BENCHMARK(BM_DestroyHalfTheObjects)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
