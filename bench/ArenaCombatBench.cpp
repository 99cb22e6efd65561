// Arena combat costs: one frame of a fight with N melee enemies (AI, grapple receivers, parry and idle knock-back
// checks, the player's finder and lock-on), and start-up registration of N AIs with the combat manager.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ArenaScene.h"
#include "ExtraScript/AICombatManager.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

using arena_bench::buildArena;
using arena_bench::kFrame;

// One frame of the arena at 1/60 s: enemies approaching along their rings (closed = 0), or all standing at their
// combat distance around the player (closed = 1), where the finder and lock-on queries see every nearby enemy.
void BM_ArenaFrame(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    Random::initState(1);
    const int n = static_cast<int>(state.range(0));
    const bool closedIn = state.range(1) != 0;
    {
        Engine engine;
        std::vector<MyControlAIMelee*> ais = buildArena(engine, n);
        engine.frame(kFrame);  // start steps: the combat manager hands out the combat distances
        if (closedIn) {
            // Where the chase would leave each enemy: its own combat distance out, on its bearing from the player.
            for (MyControlAIMelee* ai : ais) {
                Vector3 p = ai->transform().position();
                Vector3 bearing = Vector3(p.x, 0, p.z).normalized();
                ai->transform().setPosition(bearing * ai->combatRange());
            }
        }
        engine.runFrames(119, kFrame);  // settle: first locks, first attacks
        const std::uint64_t before = AllocationCounter::count();
        for (auto _ : state) engine.frame(kFrame);
        state.counters["allocs/frame"] = benchmark::Counter(
            static_cast<double>(AllocationCounter::count() - before), benchmark::Counter::kAvgIterations);
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"enemies", "closed"})
    ->Args({10, 0})->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// N started AIs with no manager around, for the registration benchmarks.
std::vector<MyControlAIMelee*> createAIs(Engine& engine, int n) {
    std::vector<MyControlAIMelee*> ais;
    engine.beginBatch();
    for (int i = 0; i < n; ++i) ais.push_back(&engine.createObject("AI").addComponent<MyControlAIMelee>());
    engine.endBatch();
    return ais;
}

// Registration of N AIs with a fresh manager: the "already registered" check must stay cheap.
void BM_RegisterAIs(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    const int n = static_cast<int>(state.range(0));
    {
        Engine engine;
        std::vector<MyControlAIMelee*> ais = createAIs(engine, n);
        for (auto _ : state) {
            auto manager = std::make_unique<AICombatManager>();
            for (MyControlAIMelee* ai : ais) manager->Register(ai);
            for (MyControlAIMelee* ai : ais) manager->Register(ai);  // every second call finds it registered
            benchmark::DoNotOptimize(&manager->registeredEnemies());
        }
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_RegisterAIs)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->Complexity();

// A whole encounter leaving at once (scene end): every AI unregisters, first to last.
void BM_UnregisterAIs(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    const int n = static_cast<int>(state.range(0));
    {
        Engine engine;
        std::vector<MyControlAIMelee*> ais = createAIs(engine, n);
        for (auto _ : state) {
            state.PauseTiming();
            auto manager = std::make_unique<AICombatManager>();
            for (MyControlAIMelee* ai : ais) manager->Register(ai);
            state.ResumeTiming();
            for (MyControlAIMelee* ai : ais) manager->Unregister(ai);
            benchmark::DoNotOptimize(&manager->registeredEnemies());
        }
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_UnregisterAIs)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
