// Plays every demo level while objects and components vanish, switch off or come back on, and the time scale and
// physics step change, at random moments: nothing may crash or touch freed memory (the sanitizer build runs this
// too), whatever the scene loses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LevelRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/LevelRuns.h"

namespace {

enum class Blow { DestroyObject, DeactivateObject, DestroyComponent, DisableComponent, Restore };

struct Disruption {
    std::string level;
    std::string variant;
    std::uint32_t seed;
};

void PrintTo(const Disruption& d, std::ostream* os) { *os << d.level << (d.variant.empty() ? "" : "/" + d.variant) << " seed " << d.seed; }

// What the blows have done so far: switched-off things can be switched back on by a later blow.
struct Chaos {
    explicit Chaos(std::uint32_t seed) : rng(seed) {}
    std::mt19937 rng;
    std::vector<platform::Ref<platform::GameObject>> deactivated;
    std::vector<platform::Ref<platform::Component>> disabled;
    std::string what;
};

// Switches the latest switched-off object or component back on, if it still exists.
void restore(Chaos& chaos) {
    if (!chaos.disabled.empty() && (chaos.deactivated.empty() || chaos.rng() % 2 == 0)) {
        platform::Ref<platform::Component> c = chaos.disabled.back();
        chaos.disabled.pop_back();
        if (!c) return;
        chaos.what += " enable a component of " + c->gameObject().name() + ";";
        c->setEnabled(true);
    } else if (!chaos.deactivated.empty()) {
        platform::Ref<platform::GameObject> go = chaos.deactivated.back();
        chaos.deactivated.pop_back();
        if (!go) return;
        chaos.what += " reactivate " + go->name() + ";";
        go->setActive(true);
    }
}

// One random blow at a random live object: what a scene can lose (or get back) at any moment.
void strike(platform::Engine& engine, Chaos& chaos) {
    std::mt19937& rng = chaos.rng;
    std::string& what = chaos.what;
    std::vector<platform::GameObject*> live;
    for (const auto& go : engine.objects())
        if (go && !go->isDestroyed()) live.push_back(go.get());
    if (live.empty()) return;
    platform::GameObject& go = *live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)];
    const auto blow = static_cast<Blow>(std::uniform_int_distribution<int>(0, 4)(rng));
    std::vector<platform::Component*> parts;
    for (const auto& c : go.components())
        if (c && !c->isDestroyed()) parts.push_back(c.get());
    platform::Component* part =
        parts.empty() ? nullptr : parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(rng)];
    switch (blow) {
        case Blow::DestroyObject:
            what += " destroy " + go.name() + ";";
            engine.destroy(go);
            break;
        case Blow::DeactivateObject:
            what += " deactivate " + go.name() + ";";
            go.setActive(false);
            chaos.deactivated.emplace_back(go);
            break;
        case Blow::DestroyComponent:
            if (!part || dynamic_cast<platform::Transform*>(part)) break;  // an object never loses its transform
            what += " destroy a component of " + go.name() + ";";
            engine.destroy(*part);
            break;
        case Blow::DisableComponent:
            if (!part) break;
            what += " disable a component of " + go.name() + ";";
            part->setEnabled(false);
            chaos.disabled.emplace_back(*part);
            break;
        case Blow::Restore:
            restore(chaos);
            break;
    }
}

class LevelDisruption : public ::testing::TestWithParam<Disruption> {};

}  // namespace

TEST_P(LevelDisruption, SurvivesObjectsAndComponentsLostAtAnyMoment) {
    const Disruption& d = GetParam();
    platform::TempDataDirectory data;
    const DemoLevel* level = findDemoLevel(d.level);
    ASSERT_NE(level, nullptr);
    DemoOptions options;
    options.quiet = true;
    options.variant = d.variant;
    DemoRunner runner(options);
    Chaos chaos(d.seed);
    std::uniform_real_distribution<float> when(0.0f, level->defaultSeconds);
    ASSERT_TRUE(level->setup(runner));
    for (int i = 0; i < 4; ++i) runner.at(when(chaos.rng), [&runner, &chaos] { strike(runner.engine(), chaos); });
    for (int i = 0; i < 3; ++i) runner.at(when(chaos.rng), [&chaos] {
        const float scales[] = {0.0f, 0.25f, 1.0f, 3.0f};
        const float steps[] = {0.005f, 0.02f, 0.05f};
        platform::Time::setTimeScale(scales[chaos.rng() % 4]);
        platform::Time::setFixedDeltaTime(steps[chaos.rng() % 3]);
    });
    platform::Log::setFallbackEnabled(false);
    runner.run(level->defaultSeconds);
    platform::Log::setFallbackEnabled(true);
    SUCCEED() << chaos.what;
}

namespace {
// MELEE_DISRUPTION_SEEDS runs more seeds a level when hunting faults by hand.
std::uint32_t seedCount() {
    const char* env = std::getenv("MELEE_DISRUPTION_SEEDS");
    const long n = env ? std::strtol(env, nullptr, 10) : 0;
    return n > 0 ? static_cast<std::uint32_t>(n) : 12u;
}

std::vector<Disruption> disruptions() {
    // Every run of every registered level, so a level added later is disrupted too.
    std::vector<Disruption> out;
    for (const LevelRun& run : allLevelRuns())
        for (std::uint32_t seed = 1; seed <= seedCount(); ++seed) out.push_back({run.level, run.variant, seed});
    return out;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Levels, LevelDisruption, ::testing::ValuesIn(disruptions()),
                         [](const ::testing::TestParamInfo<Disruption>& i) {
                             return i.param.level + (i.param.variant.empty() ? "" : "_" + i.param.variant) + "_" +
                                    std::to_string(i.param.seed);
                         });
