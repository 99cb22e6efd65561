/*
 * Runs the scripted arena level without console output and judges it by the text lines its runner
 * collects in a timeline. One test plays the level at three frame lengths and looks for the
 * expected events in order. The others start the level on a clock that is already running and
 * check how defeats are labelled. Each test holds a temporary data directory that outlives its
 * runner.
 */
#include <gtest/gtest.h>

#include "LevelRegistry.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "platform/core/GameObject.h"
#include "platform/storage/TempDataDirectory.h"

namespace {
// The road must not depend on the frame length: the same steps at 60, 30 and 10 frames a second.
class ArenaLevel : public ::testing::TestWithParam<float> {};
}  // namespace

TEST_P(ArenaLevel, PlaysTheGrabAndFinishRoadInOrder) {
    platform::TempDataDirectory data;
    const DemoLevel* level = findDemoLevel("arena");
    ASSERT_NE(level, nullptr);
    DemoOptions options;
    options.quiet = true;
    options.dt = GetParam();
    DemoRunner runner(options);
    ASSERT_EQ(runDemoLevel(*level, runner), 0);
    const Timeline& t = runner.timeline();
    int at = 0;
    for (const char* step : {"finder: target found: Enemy A", "grapple: grab attempt", "grapple: grabbed and carrying Enemy A",
                             "spot: player entered", "spot: highlight on", "finisher: started", "time scale 0.3",
                             "player animator: WallFinisher_Attacker", "Enemy A animator: WallFinisher_Victim",
                             "time scale 1.0", "finisher: ended", "spot: player left",
                             "Enemy A goes down", "grapple: released the enemy", "counter text: Enemies Left: 2/3",
                             "combat: token granted to Enemy B", "camera shake", "combat: attack token free",
                             "counter: all enemies finished"}) {
        // The search resumes one line after the last match, so two steps cannot share a line and a
        // step that comes too early is not found. Other lines may stand in between.
        int i = t.find(step, at);
        ASSERT_GE(i, 0) << "missing or out of order: " << step;
        at = i + 1;
    }
    EXPECT_EQ(t.find("warning:"), -1);
    // Nobody attacks while the player carries an enemy.
    int grab = t.find("grapple: grabbed"), release = t.find("grapple: released");
    // Both indices are valid here, because the loop above ends the test unless it has found lines
    // with these texts.
    for (int i = grab; i < release; ++i) EXPECT_EQ(t.lines()[static_cast<std::size_t>(i)].text.find("token granted"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ArenaLevel, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.1f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             // Adding 0.5 before the cast rounds to the nearest whole number, so a
                             // quotient just under 30 still gives "30fps".
                             return std::to_string(static_cast<int>(1.0f / i.param + 0.5f)) + "fps";
                         });

TEST(ArenaLevelStartedLate, EnemiesKeepTheirGraceFromTheLevelStart) {
    platform::TempDataDirectory data;
    DemoOptions options;
    options.quiet = true;
    DemoRunner runner(options);
    runner.run(20.0f);  // a scene loaded when the game clock is well past the grace
    // Calls setup() directly, so the level starts on a clock that already stands at 20 seconds.
    ASSERT_TRUE(findDemoLevel("arena")->setup(runner));
    runner.run(1.4f);
    const Timeline& t = runner.timeline();
    EXPECT_EQ(t.find("combat: token granted"), -1);
    EXPECT_EQ(t.find("camera shake"), -1);
    // attackTimer is a point on the game clock: 20 seconds at the start plus a grace of 1.5. The
    // run stops at about 21.4, just before it. A timer counted from zero would have expired long
    // ago.
    for (auto* ai : runner.engine().findObjectsOfType<MyControlAIMelee>())
        EXPECT_FLOAT_EQ(ai->attackTimer, 21.5f) << ai->gameObject().name();
}

TEST(ArenaLevelScript, TheScriptedDefeatsAreMarkedAsScript) {
    platform::TempDataDirectory data;
    DemoOptions options;
    options.quiet = true;
    DemoRunner runner(options);
    ASSERT_EQ(runDemoLevel(*findDemoLevel("arena"), runner), 0);
    int defeats = 0;
    for (const auto& line : runner.timeline().lines()) {
        if (line.text.find(" is beaten") == std::string::npos && line.text.find(" goes down") == std::string::npos)
            continue;
        ++defeats;
        // rfind with position 0 matches only at the start of the line, so this is a prefix test.
        EXPECT_EQ(line.text.rfind("script: Enemy ", 0), 0u) << line.text;
    }
    // Without this count the loop would also pass on a timeline that has no defeats.
    EXPECT_EQ(defeats, 3);
}
