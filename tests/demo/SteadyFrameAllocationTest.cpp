// Steady play allocates nothing: over windows where a level plays on but its timeline records no line (recording a
// line builds its text), the whole frame, the demo's own watches included, makes no heap allocation. Every run of
// every registered level is measured, over the windows the level names for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LevelRegistry.h"
#include "platform/core/Log.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/AllocationCounter.h"
#include "support/LevelRuns.h"

namespace {

class SteadyFrameAllocation : public ::testing::TestWithParam<LevelRun> {};

}  // namespace

TEST_P(SteadyFrameAllocation, QuietFramesMakeNoHeapAllocation) {
    const LevelRun& run = GetParam();
    const DemoLevel* level = findDemoLevel(run.level);
    ASSERT_NE(level, nullptr);
    const SteadyPlay* s = nullptr;
    for (const SteadyPlay& p : level->steadyPlay)
        if (p.variant == run.variant) s = &p;
    // A new level or variant is measured too: it names its windows, or says why it has none.
    ASSERT_NE(s, nullptr) << run.label() << " names no steady-play windows (DemoLevel::steadyPlay)";
    if (s->windows.empty()) {
        ASSERT_FALSE(s->whyNone.empty()) << run.label() << " names no steady-play windows and says not why";
        GTEST_SKIP() << s->whyNone;
    }
    if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns malloc in this build, so allocations are not counted";
    platform::TempDataDirectory data;
    DemoOptions options;
    options.quiet = true;
    options.variant = run.variant;
    DemoRunner runner(options);
    ASSERT_TRUE(level->setup(runner));
    int frames = 0;
    for (auto [from, to] : s->windows) {
        runner.run(from - runner.now());
        const std::size_t lines = runner.timeline().lines().size();
        const std::uint64_t before = AllocationCounter::count();
        runner.run(to - from);
        const std::uint64_t allocations = AllocationCounter::count() - before;
        // A window that records a line no longer measures steady play: move it.
        ASSERT_EQ(runner.timeline().lines().size(), lines) << "the timeline recorded a line in " << from << ".." << to << " s";
        EXPECT_EQ(allocations, 0u) << "in " << from << ".." << to << " s";
        frames += static_cast<int>((to - from) / options.dt + 0.5f);
    }
    EXPECT_GE(frames, 200);
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameAllocation, ::testing::ValuesIn(allLevelRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& i) { return i.param.id(); });
