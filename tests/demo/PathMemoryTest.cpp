// The levels that draw the player's path keep it only for a picture, and a long run keeps no more of it than
// the scripted part did. Every level that counts the points it keeps is checked, so a new one is too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelRegistry.h"
#include "PathRecorder.h"
#include "platform/storage/TempDataDirectory.h"

namespace {
struct Kept {
    std::size_t points;
    bool pictureWritten;
};

// Its top picture when it draws one, else its side picture; no picture for an empty path.
Kept play(const DemoLevel& level, float seconds, const std::filesystem::path& picture) {
    DemoOptions options;
    options.quiet = true;
    options.dt = 0.1f;
    options.seconds = seconds;
    (level.topPicture ? options.svgPath : options.sideSvgPath) = picture.string();
    DemoRunner runner(options);
    EXPECT_EQ(runDemoLevel(level, runner), 0);
    return {level.keptPathPoints(runner), !picture.empty() && std::filesystem::exists(picture)};
}
}  // namespace

TEST(PathMemory, EveryLevelThatKeepsAPathKeepsItBoundedAndOnlyForAPicture) {
    platform::TempDataDirectory data;
    for (const DemoLevel& level : demoLevels()) {
        if (!level.keptPathPoints) continue;
        SCOPED_TRACE(level.name);
        ASSERT_TRUE(level.topPicture || level.sidePicture) << "a level that keeps a path draws a picture of it";
        const Kept shortRun = play(level, level.defaultSeconds, data.path() / "short.svg");
        EXPECT_TRUE(shortRun.pictureWritten);
        EXPECT_GT(shortRun.points, 10u);
        // The 5,400 frames after a minute add a point only per few centimetres the player still creeps, where a
        // point a frame would add 5,400.
        const Kept settled = play(level, 60.0f, data.path() / "settled.svg");
        const Kept longRun = play(level, 600.0f, data.path() / "long.svg");
        EXPECT_TRUE(longRun.pictureWritten);
        EXPECT_LT(longRun.points, settled.points + 100);
        EXPECT_LE(longRun.points, PathRecorder::kMaxPoints);
        EXPECT_EQ(play(level, 600.0f, {}).points, 0u);
    }
}

TEST(PathMemory, ARecorderKeepsAPointPerMinimumStepUpToItsCap) {
    PathRecorder off;
    off.add({0, 0, 0});
    EXPECT_TRUE(off.empty());

    PathRecorder standing(true);
    for (int i = 0; i < 1000; ++i) standing.add({0, 0, PathRecorder::kMinStep * 0.5f * static_cast<float>(i % 2)});
    EXPECT_EQ(standing.size(), 1u);

    PathRecorder walking(true);
    for (std::size_t i = 0; i < 3 * PathRecorder::kMaxPoints; ++i)
        walking.add({static_cast<float>(i) * PathRecorder::kMinStep * 2.0f, 0, 0});
    EXPECT_EQ(walking.size(), PathRecorder::kMaxPoints);
}
