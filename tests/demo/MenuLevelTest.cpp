/*
 * Plays the menu level headless and checks the text of its timeline. Each test holds one temporary
 * data directory, and the runs inside it share what the level stores, so a second run can show
 * that the quality chosen by the first was remembered. A helper builds a new runner for each run
 * and copies the lines out, and the tests then look for fragments of them in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelRegistry.h"
#include "platform/app/SystemInfo.h"
#include "platform/storage/TempDataDirectory.h"

DemoLevel menuLevel();

namespace {
std::vector<std::string> runMenu(const std::string& svg = "", const std::string& sideSvg = "") {
    DemoOptions options;
    options.quiet = true;
    options.svgPath = svg;
    options.sideSvgPath = sideSvg;
    DemoRunner runner(options);
    // Set before the level runs, so that the "device memory is 8000 MB" line does not depend on
    // the machine running the test.
    platform::SystemInfo::setSystemMemorySize(8000);
    DemoLevel level = menuLevel();
    EXPECT_EQ(runDemoLevel(level, runner), 0);
    std::vector<std::string> lines;
    for (auto& l : runner.timeline().lines()) lines.push_back(l.text);
    return lines;
}

// Matches a fragment anywhere in a line, so callers can leave out the parts of a line that do not
// matter.
bool has(const std::vector<std::string>& lines, const std::string& needle) {
    for (auto& l : lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(MenuLevel, ChoosesQualityOnTheFirstRunAndRemembersItOnTheNext) {
    platform::TempDataDirectory data;
    auto first = runMenu((data.path() / "top.svg").string(), (data.path() / "side.svg").string());
    EXPECT_TRUE(has(first, "first run: no stored quality level; device memory is 8000 MB"));
    EXPECT_TRUE(has(first, "log: Quality Changed To: Quality"));
    for (const char* line : {"log: Disabled 1 AudioSources.", "log: Target FPS set to 90", "music at full volume",
                             "music stopped", "outfit shown: Outfit_Ninja", "yard copy of the quality manager removed",
                             "hands on the sword's grips", "Sparring Partner faces the player",
                             "Sparring Partner says", "crate teleported", "warning: No next scene found in Build Settings!",
                             "log: Quitting game..."})
        EXPECT_TRUE(has(first, line)) << line;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "top.svg"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "side.svg"));

    // Must come after the first run and within the lifetime of the same data directory: it finds
    // level 2 stored there and so logs no quality change.
    auto second = runMenu();
    EXPECT_TRUE(has(second, "stored quality level 2 found"));
    EXPECT_FALSE(has(second, "Quality Changed To"));
    EXPECT_TRUE(has(second, "quality in force: Quality (level 2)"));
}

TEST(MenuLevel, TheFpsLabelLineSaysItShowsTheMeasuredRateOfTheRunsFrames) {
    platform::TempDataDirectory data;
    EXPECT_TRUE(has(runMenu(), "fps label reads \"60 FPS\" (the measured rate of 16.7 ms frames: the headless loop "
                               "stores the target, it does not keep it)"));
}
