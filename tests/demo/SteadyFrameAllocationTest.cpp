// Steady play allocates nothing: over windows where a level plays on but its timeline records no line (recording a
// line builds its text), the whole frame, the demo's own watches included, makes no heap allocation.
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

namespace {

struct SteadyPlay {
    std::string level;
    std::string variant;
    std::vector<std::pair<float, float>> windows;  // seconds from, to; in order
};

void PrintTo(const SteadyPlay& s, std::ostream* os) { *os << s.level << (s.variant.empty() ? "" : "/" + s.variant); }

class SteadyFrameAllocation : public ::testing::TestWithParam<SteadyPlay> {};

}  // namespace

TEST_P(SteadyFrameAllocation, QuietFramesMakeNoHeapAllocation) {
    if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns malloc in this build, so allocations are not counted";
    const SteadyPlay& s = GetParam();
    platform::TempDataDirectory data;
    const DemoLevel* level = findDemoLevel(s.level);
    ASSERT_NE(level, nullptr);
    DemoOptions options;
    options.quiet = true;
    options.variant = s.variant;
    DemoRunner runner(options);
    ASSERT_TRUE(level->setup(runner));
    int frames = 0;
    for (auto [from, to] : s.windows) {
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

INSTANTIATE_TEST_SUITE_P(
    Levels, SteadyFrameAllocation,
    // Stretches between the lines of each level's script (at the default frame length), a few hundred frames each.
    ::testing::Values(
        SteadyPlay{"arena", "", {{5.07f, 6.92f}, {9.55f, 10.91f}, {11.73f, 12.22f}, {12.28f, 13.09f}, {14.28f, 15.45f}}},
        SteadyPlay{"traversal", "", {{4.77f, 6.61f}, {9.03f, 9.74f}, {9.80f, 10.49f}, {10.55f, 11.16f}, {12.42f, 13.16f},
                                     {15.22f, 16.16f}}},
        SteadyPlay{"traversal", "cancel", {{2.17f, 4.24f}, {8.57f, 16.4f}}},
        SteadyPlay{"ropes", "", {{2.53f, 3.24f}, {3.30f, 3.99f}, {4.05f, 4.66f}, {5.92f, 6.66f}, {8.03f, 8.66f},
                                 {8.72f, 9.66f}, {9.72f, 10.4f}}},
        SteadyPlay{"minigames", "", {{3.25f, 4.47f}, {5.07f, 6.01f}, {8.02f, 8.96f}, {9.02f, 10.46f}, {10.52f, 10.95f}}},
        SteadyPlay{"menu", "", {{1.02f, 1.94f}, {3.52f, 3.93f}, {4.52f, 4.95f}, {5.47f, 5.87f}, {6.87f, 7.35f},
                                {8.02f, 8.95f}, {10.02f, 10.45f}}}),
    [](const ::testing::TestParamInfo<SteadyPlay>& i) { return i.param.level + (i.param.variant.empty() ? "" : "_" + i.param.variant); });
