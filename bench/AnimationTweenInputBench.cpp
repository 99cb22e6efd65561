// Per-frame costs of the animation, tween and input stages in steady state.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;

namespace {

// Frames of a scene with `n` animated characters: a looping clip with two events and an IK layer.
void BM_AnimationStage(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->addBool("Moving").addState("Idle", 1.0f, true).addState("Run", 0.6f, true);
    c->addEvent("Run", 0.25f, "FootL").addEvent("Run", 0.75f, "FootR");
    c->addTransition("Idle", "Run", "Moving", 0.1f, true).addTransition("Run", "Idle", "Moving", 0.1f, false);
    c->addLayer("Arms", true).addState("Reach", 1.0f, true, 1);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& a = engine.createObject("enemy" + std::to_string(i)).addComponent<Animator>();
        a.controller = c;
        a.setBool("Moving", i % 2 == 0);
    }
    engine.runFrames(10, 0.02f);
    for (auto _ : state) engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_AnimationStage)->Arg(16)->Arg(256);

// Frames with `n` move tweens running, each restarted when it ends (pool reuse, no growth).
void BM_TweenStage(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> movers;
    for (int i = 0; i < n; ++i) movers.push_back(&engine.createObject("m").transform());
    float sign = 1.0f;
    for (auto _ : state) {
        if (engine.service<TweenSystem>().activeCount() == 0) {
            sign = -sign;
            for (Transform* t : movers) Tween::moveTo(*t, {sign * 5.0f, 0, 0}, 0.5f);
        }
        engine.frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStage)->Arg(64)->Arg(1024);

// Latching a typical control set and reading it back through the facade.
void BM_InputFrame(benchmark::State& state) {
    Engine engine;
    const char* keys[] = {"F", "E", "G", "V", "Space"};
    for (const char* k : keys) Input::setKey(k, false);
    Input::setButton("Jump", false);
    Input::setAxis("Horizontal", 0.5f);
    Input::setAxis("Vertical", -0.5f);
    int reads = 0;
    for (auto _ : state) {
        Input::tapKey("F");
        engine.frame(0.02f);
        for (const char* k : keys) reads += Input::getKeyDown(k) ? 1 : 0;
        benchmark::DoNotOptimize(Input::getAxisRaw("Horizontal"));
    }
    benchmark::DoNotOptimize(reads);
}
BENCHMARK(BM_InputFrame);

}  // namespace
