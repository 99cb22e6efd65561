/*
 * Plays the ropes level at three frame lengths and checks that the expected lines appear in the
 * timeline in order, with no line that starts as a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelRegistry.h"

DemoLevel ropesLevel();

namespace {

// The course rides both ropes in order: mount, ride to the far end, jump off; mount, forced off. The frame
// length must not matter: 60, 30 and 10 frames a second.
class RopesLevel : public ::testing::TestWithParam<float> {};

TEST_P(RopesLevel, RidesBothRopesInOrder) {
    DemoOptions options;
    // Setting this environment variable to any value turns quiet off, since getenv returns null
    // only when it is unset.
    options.quiet = std::getenv("ROPES_LEVEL_ECHO") == nullptr;
    options.dt = GetParam();
    DemoRunner runner(options);
    const DemoLevel level = ropesLevel();
    ASSERT_EQ(runDemoLevel(level, runner), 0);
    const Timeline& t = runner.timeline();
    int at = 0;
    // The ": t=" keeps a mount apart from a dismount, whose text also contains "mount RopeA".
    for (const char* needle : {"mount RopeA: t=", "on RopeA", "ride RopeA: far end reached", "input: Jump",
                               "let go of RopeA", "dismount RopeA", "mount RopeB: t=", "on RopeB",
                               "scene binding: ForceExitRope", "dismount RopeB: back to physics and own movement, velocity (0.00, 0.00, 0.00)",
                               "rope course: done"}) {
        const int found = t.find(needle, at);
        EXPECT_GE(found, 0) << "missing after line " << at << ": " << needle;
        // After a miss the position stays put, so later steps are still looked for from the last
        // match and one gap does not hide the rest.
        if (found >= 0) at = found + 1;
    }
    for (const auto& line : t.lines()) EXPECT_EQ(line.text.rfind("warning", 0), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, RopesLevel, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.1f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             // Rounds before the cast, so a quotient just under 60 still gives
                             // "60fps" and not "59fps".
                             return std::to_string(static_cast<int>(1.0f / i.param + 0.5f)) + "fps";
                         });

}  // namespace
