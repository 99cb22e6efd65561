// The levels that draw the player's path keep it only for a picture, and a long run keeps no more of it than
// the scripted part did.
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

Kept play(const std::string& name, float seconds, const std::filesystem::path& picture) {
    const DemoLevel* level = findDemoLevel(name);
    EXPECT_NE(level, nullptr);
    DemoOptions options;
    options.quiet = true;
    options.dt = 0.1f;
    options.seconds = seconds;
    options.svgPath = picture.string();
    DemoRunner runner(options);
    EXPECT_EQ(runDemoLevel(*level, runner), 0);
    return {level->keptPathPoints(runner), !picture.empty() && std::filesystem::exists(picture)};
}
}  // namespace

TEST(PathMemory, TraversalAndRopesKeepABoundedPathAndOnlyForAPicture) {
    platform::TempDataDirectory data;
    for (const char* name : {"traversal", "ropes"}) {
        SCOPED_TRACE(name);
        const float scripted = findDemoLevel(name)->defaultSeconds;
        const Kept shortRun = play(name, scripted, data.path() / "short.svg");
        EXPECT_TRUE(shortRun.pictureWritten);
        EXPECT_GT(shortRun.points, 10u);
        // The 5,400 frames after a minute add a point only per few centimetres the player still creeps, where a
        // point a frame would add 5,400.
        const Kept settled = play(name, 60.0f, data.path() / "settled.svg");
        const Kept longRun = play(name, 600.0f, data.path() / "long.svg");
        EXPECT_TRUE(longRun.pictureWritten);
        EXPECT_LT(longRun.points, settled.points + 100);
        EXPECT_LE(longRun.points, PathRecorder::kMaxPoints);
        EXPECT_EQ(play(name, 600.0f, {}).points, 0u);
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
