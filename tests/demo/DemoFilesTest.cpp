#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DemoRunner.h"
#include "LevelRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

// The files a run writes, where the names lead somewhere unexpected.

namespace {
DemoOptions quiet() {
    DemoOptions options;
    options.quiet = true;
    return options;
}
}  // namespace

TEST(DemoFiles, APictureNeverGoesThroughALinkPlantedBesideIt) {
    platform::TempDataDirectory data;
    const std::filesystem::path picture = data.path() / "out.svg", victim = data.path() / "v";
    writeFile(victim, "precious\n");
    std::filesystem::create_symlink(victim, data.path() / "out.svg.tmp");
    DemoOptions options = quiet();
    options.svgPath = picture.string();
    DemoRunner runner(options);
    EXPECT_EQ(runDemoLevel(*findDemoLevel("arena"), runner), 0);
    runner.close();
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_EQ(readFile(picture).rfind("<?xml", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(data.path() / "out.svg.tmp"));
}

TEST(DemoFiles, APipeAtThePreferencesNameIsLeftInPlaceAndTheFinalSaveFailsTheRun) {
    platform::TempDataDirectory data;
    ASSERT_EQ(::mkfifo(data.file().c_str(), 0644), 0);
    DemoRunner runner(quiet());
    EXPECT_EQ(runDemoLevel(*findDemoLevel("minigames"), runner), 0);
    testing::internal::CaptureStderr();
    runner.close();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "demo: Preferences: could not save " + data.file().string() +
                       " (it is a named pipe, not a file; left it in place).\n");
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(std::filesystem::symlink_status(data.file()).type(), std::filesystem::file_type::fifo);
}
