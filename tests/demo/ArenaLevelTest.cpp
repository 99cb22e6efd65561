#include <gtest/gtest.h>

#include "LevelRegistry.h"
#include "platform/storage/TempDataDirectory.h"

TEST(ArenaLevel, PlaysTheGrabAndFinishRoadInOrder) {
    platform::TempDataDirectory data;
    const DemoLevel* level = findDemoLevel("arena");
    ASSERT_NE(level, nullptr);
    DemoOptions options;
    options.quiet = true;
    DemoRunner runner(options);
    ASSERT_EQ(runDemoLevel(*level, runner), 0);
    const Timeline& t = runner.timeline();
    int at = 0;
    for (const char* step : {"finder: target found: Enemy A", "grapple: grab attempt", "grapple: grabbed and carrying Enemy A",
                             "spot: player entered", "spot: highlight on", "finisher: started",
                             "player animator: WallFinisher_Attacker", "Enemy A animator: WallFinisher_Victim",
                             "finisher: ended", "spot: player left", "grapple: released the enemy"}) {
        int i = t.find(step, at);
        ASSERT_GE(i, 0) << "missing or out of order: " << step;
        at = i + 1;
    }
    EXPECT_EQ(t.find("warning:"), -1);
}
