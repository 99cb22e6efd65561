#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoRunner.h"
#include "LevelRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/render/DebugDraw.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"

namespace {

// Logs and reaches the runner from its destruction, which the engine's teardown runs.
class NoisyOnDestroy : public platform::Component {
public:
    DemoRunner* runner = nullptr;
    void onDestroy() override {
        platform::Log::info("shutting down");
        platform::Log::warning("could not finish the job");
        runner->note("gone at " + platform::TextFormat::fixed(runner->now(), 2) + " s, engine " +
                     (runner->engine().shuttingDown() ? "shutting down" : "running"));
    }
};

DemoOptions quiet() {
    DemoOptions options;
    options.quiet = true;
    return options;
}

std::vector<std::string> texts(const Timeline& t) {
    std::vector<std::string> out;
    for (const auto& l : t.lines()) out.push_back(l.text);
    return out;
}

}  // namespace

TEST(DemoRunner, LinesFromTheEngineTeardownAreSafeAndItsWarningsFailTheRunOnStandardError) {
    platform::TempDataDirectory data;
    DemoRunner runner(quiet());
    runner.engine().createObject("Noisy").addComponent<NoisyOnDestroy>().runner = &runner;
    runner.run(0.5f);
    EXPECT_EQ(runner.exitCode(), 0);

    testing::internal::CaptureStderr();
    runner.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "demo: could not finish the job\n");
    EXPECT_EQ(runner.failures(), std::vector<std::string>{"could not finish the job"});
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(texts(runner.timeline()),
              (std::vector<std::string>{"log: shutting down", "gone at 0.50 s, engine shutting down"}));
    EXPECT_FLOAT_EQ(runner.timeline().lines().back().time, 0.5f);
    runner.close();  // again: nothing left to do
    runner.run(1.0f);
    EXPECT_FLOAT_EQ(runner.now(), 0.5f);
}

TEST(DemoRunner, ARunThatNeverWritesItsPictureLeavesNoDebugRecordingOn) {
    platform::TempDataDirectory data;
    {
        DemoOptions options = quiet();
        options.svgPath = (data.path() / "never.svg").string();
        DemoRunner runner(options);
        ASSERT_TRUE(findDemoLevel("traversal")->setup(runner));
        runner.run(2.0f);
        EXPECT_TRUE(platform::DebugDraw::enabled());
    }
    EXPECT_FALSE(platform::DebugDraw::enabled());
}

TEST(DemoRunner, AFinalSaveThatFailsIsReportedOnStandardErrorAndFailsTheRun) {
    for (const char* name : {"minigames", "menu"}) {
        SCOPED_TRACE(name);
        platform::TempDataDirectory data;
        const std::filesystem::path notADirectory = data.path() / "a-file";
        std::ofstream(notADirectory) << "not a directory\n";
        platform::Preferences::setDataDirectory(notADirectory);
        DemoRunner runner(quiet());
        EXPECT_EQ(runDemoLevel(*findDemoLevel(name), runner), 0);
        testing::internal::CaptureStderr();
        runner.close();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("demo: Preferences: could not save " + (notADirectory / "preferences.json").string(), 0), 0u)
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(runner.exitCode(), 1);
    }
}

TEST(DemoRunner, APictureThatCannotBeWrittenNamesTheFileAndTheReasonAndFailsTheRun) {
    platform::TempDataDirectory data;
    struct Case {
        const char* level;
        bool side;
        std::filesystem::path path;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"ropes", false, data.path() / "missing" / "top.svg", "No such file or directory"},
        {"traversal", true, data.path(), "Is a directory"},
        {"menu", true, data.path() / "missing" / "side.svg", "No such file or directory"},
        {"arena", false, data.path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        DemoOptions options = quiet();
        (c.side ? options.sideSvgPath : options.svgPath) = c.path.string();
        DemoRunner runner(options);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runDemoLevel(*findDemoLevel(c.level), runner), 1);
        const std::string line = "could not write the picture \"" + c.path.string() + "\": " + c.reason;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "demo: " + line + "\n");
        EXPECT_EQ(runner.failures(), std::vector<std::string>{line});
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "missing"));
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))  // no temporary file left behind
        EXPECT_EQ(entry.path().filename(), platform::Preferences::fileName);
}
