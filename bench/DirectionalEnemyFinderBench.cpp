/*
 * Times one update of an enemy finder and a grapple controller that share a player object and an
 * animator, against growing numbers of enemy colliders. The scene is built and stepped once
 * outside the timed loop, so the loop sees only the two update calls. Alongside the time, it
 * reports heap allocations per iteration as the difference of a running count taken before and
 * after the loop.
 */
#include <benchmark/benchmark.h>

#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {
// Enemies are put on this layer and the finder's mask is built from it, so the two must stay the
// same or the finder has nothing to look for.
constexpr int kEnemyLayer = 8;

// One player's finder with N enemy colliders spread over a 1 km square; a handful stand near the player.
void BM_FinderStep(benchmark::State& state) {
    // The inner braces end the engine's life before logging is switched back on, so its teardown
    // is silent too.
    Log::setFallbackEnabled(false);
    {
        Engine engine;
        // A fixed seed makes the random positions repeat from run to run, so timings of one size
        // stay comparable.
        Random::initState(7);
        const int n = static_cast<int>(state.range(0));
        for (int i = 0; i < n; ++i) {
            auto& e = engine.createObject("Enemy");
            e.setLayer(kEnemyLayer);
            // The near count does not grow with n: 5 of 10 enemies stand near at the smallest
            // size, 5 of 10000 at the largest.
            bool near = i < 5;
            e.transform().setPosition(near ? Vector3(Random::range(-3.f, 3.f), 0, Random::range(1.f, 6.f))
                                           : Vector3(Random::range(-500.f, 500.f), 0, Random::range(-500.f, 500.f)));
            e.addComponent<SphereCollider>().radius = 0.4f;
            e.addComponent<GrappleReceiver>();
        }
        auto& player = engine.createObject("Player");
        auto& anim = player.addComponent<Animator>();
        auto& move = player.addComponent<MovementController>();
        auto& finder = player.addComponent<DirectionalEnemyFinder>();
        finder.enemyLayer = LayerMask::of(kEnemyLayer);
        finder.animator = anim;
        finder.tpController = move;
        auto& grapple = player.addComponent<GrappleController>();
        grapple.animator = anim;
        engine.frame(0.02f);
        finder.onUpdate();  // warm the query buffer and the animator parameters
        grapple.onUpdate();
        // Read after the warm-up calls, so what they allocate is not charged to the measured
        // iterations.
        std::uint64_t before = AllocationCounter::count();
        for (auto _ : state) {
            finder.onUpdate();
            grapple.onUpdate();
            benchmark::DoNotOptimize(finder.currentTarget);
        }
        state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(AllocationCounter::count() - before) /
                                                           static_cast<double>(state.iterations()));
    }
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_FinderStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
