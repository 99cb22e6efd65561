#include <string>

#include <gtest/gtest.h>

#include "DemoRunner.h"
#include "LevelRegistry.h"

DemoLevel traversalLevel();

namespace {

int countLines(const Timeline& t, const std::string& needle) {
    int n = 0;
    for (int i = t.find(needle); i >= 0; i = t.find(needle, i + 1)) ++n;
    return n;
}

// Both runs must not depend on the frame length: 60 and 30 frames a second. (At 10 the line finishes growing
// before the shoot clip's attach event, so both attach, as the grapple allows.)
class TraversalAtFrameLength : public ::testing::TestWithParam<float> {};

TEST_P(TraversalAtFrameLength, PlaysTwoFullGrapples) {
    DemoOptions options;
    options.quiet = true;
    options.dt = GetParam();
    DemoRunner run(options);
    ASSERT_EQ(runDemoLevel(traversalLevel(), run), 0);
    const Timeline& t = run.timeline();
    EXPECT_EQ(countLines(t, "Grapple requested."), 2);
    EXPECT_EQ(countLines(t, "pull starts"), 2);
    // Two arrivals, and the pull clip's own end event after the second one stops the idle grapple again.
    EXPECT_EQ(countLines(t, "grapple stopped"), 3);
    // Order of one grapple: request, fire, growth, attach, pull, arrival.
    int request = t.find("Grapple requested.");
    int fire = t.find("Animation_OnGrappleFired called.", request);
    int grown = t.find("line grown 75%", fire);
    int attach = t.find("pull starts", grown);
    int pulling = t.find("pulling:", attach);
    int stop = t.find("grapple stopped", pulling);
    EXPECT_TRUE(request >= 0 && fire > request && grown > fire && attach > grown && pulling > attach && stop > pulling);
    EXPECT_GE(t.find("hover point: WallMesh"), 0);
    EXPECT_EQ(t.find("warning:"), -1);
    // The first request turns the player a quarter round, so the fire classifies the variant again and says so;
    // the second keeps its variant, and its line stays plain.
    EXPECT_GE(t.find("variant 4."), 0);
    EXPECT_GE(t.find("animator plays Shoot (GrappleVariant 2, classified again at the fire with the player turned "
                     "toward the target; 4 at the request)"),
              0);
    EXPECT_GE(t.find("animator plays Shoot (GrappleVariant 2)"), 0);
    // The stop after the second arrival names what raised it.
    EXPECT_EQ(countLines(t, "grapple stopped again, by the end of the Pull clip"), 1);
    EXPECT_GT(t.find("grapple stopped again, by the end of the Pull clip"), t.find("PullComplete called."));
    // Then the rope course: mount, ride, jump off; mount the second and be let go by the scene binding.
    int at = stop;
    for (const char* line : {"mount RopeA", "ride RopeA: far end reached", "dismount RopeA", "mount RopeB",
                             "ForceExitRope", "dismount RopeB", "rope course: done"}) {
        int i = t.find(line, at);
        ASSERT_GT(i, at) << line;
        at = i;
    }
}

TEST_P(TraversalAtFrameLength, CancelVariantStopsMidPull) {
    DemoOptions options;
    options.quiet = true;
    options.dt = GetParam();
    options.variant = "cancel";
    DemoRunner run(options);
    ASSERT_EQ(runDemoLevel(traversalLevel(), run), 0);
    const Timeline& t = run.timeline();
    int cancel = t.find("CancelGrapple called.");
    ASSERT_GE(cancel, 0);
    EXPECT_GT(cancel, t.find("pull starts"));
    EXPECT_EQ(countLines(t, "grapple stopped"), 1);
    EXPECT_EQ(countLines(t, "Grapple requested."), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TraversalAtFrameLength, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return std::to_string(static_cast<int>(1.0f / i.param + 0.5f)) + "fps";
                         });

TEST(TraversalLevelTest, UnknownVariantIsRefused) {
    DemoOptions options;
    options.quiet = true;
    options.variant = "sideways";
    DemoRunner run(options);
    EXPECT_EQ(runDemoLevel(traversalLevel(), run), 2);
}

}  // namespace
