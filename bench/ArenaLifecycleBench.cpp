// Building, tearing down and thinning out the arena: each must stay linear in the number of enemies, so 30,000
// cost about three times 10,000, and one destroy costs the same with 1,000 or 10,000 alive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ArenaScene.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace platform;
using arena_bench::buildArena;
using arena_bench::kFrame;

namespace {

// The scene built in one batch, every creation step included (colliders and bodies join the world).
void BM_ArenaBuild(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Random::initState(1);
        auto engine = std::make_unique<Engine>();
        benchmark::DoNotOptimize(buildArena(*engine, n).data());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_ArenaBuild)->ArgName("enemies")->Arg(1000)->Arg(10000)->Arg(30000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The engine destroyed after a few frames of play: every object destroyed, every part leaving the world.
void BM_ArenaTeardown(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Random::initState(1);
        auto engine = std::make_unique<Engine>();
        buildArena(*engine, n);
        engine->runFrames(3, kFrame);
        state.ResumeTiming();
        engine.reset();
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_ArenaTeardown)->ArgName("enemies")->Arg(1000)->Arg(10000)->Arg(30000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Destroys one enemy at the end of each frame, as the last thing before the reclaim, and times from that
// destroy to the end of the frame: the destroy plus the reclaim of what it left, and nothing else of the frame.
class DestroyAtFrameEnd final : public EngineService {
public:
    using EngineService::EngineService;
    void frameEnd() override {
        if (!target) return;
        begin = std::chrono::steady_clock::now();
        engine().destroy(*target);
        target = nullptr;
    }
    GameObject* target = nullptr;
    std::chrono::steady_clock::time_point begin;
};

// One enemy destroyed during play with N alive (a fight thinning out, far enemies first so the fight around the
// player goes on as before): each iteration is one frame in which one enemy is destroyed; the time is that
// destroy and the end-of-frame reclaim that follows it, wall clock, the rest of the frame excluded.
void BM_ArenaDestroyOne(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    Random::initState(1);
    const int n = static_cast<int>(state.range(0));
    {
        Engine engine;
        std::vector<MyControlAIMelee*> ais = buildArena(engine, n);
        engine.runFrames(3, kFrame);
        // Created last, so its frame end runs after every other service's.
        auto& destroyer = engine.service<DestroyAtFrameEnd>();
        std::size_t next = ais.size();
        for (auto _ : state) {
            destroyer.target = &ais[--next]->gameObject();
            engine.frame(kFrame);
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - destroyer.begin).count());
        }
    }
    state.SetComplexityN(n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_ArenaDestroyOne)
    ->ArgName("enemies")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
