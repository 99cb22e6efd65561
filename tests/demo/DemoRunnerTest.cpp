/*
 * Drives DemoRunner in process and checks what a run records, reports and leaves behind. A run is
 * stepped either directly with run() or through runDemoLevel(), then its timeline, failures, exit
 * code and captured standard error are compared with the expected text. Every runner is built
 * after its TempDataDirectory, so it is destroyed while that directory object still exists. Some
 * faults show up during the run and others only in close(), so where standard error is captured,
 * the capture begins just before the step under test. Debug drawing, the data directory and the
 * random generator are shared by the process, and several tests guard against one run leaking into
 * the next through them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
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
    // Not owned. Must be set before the teardown, since onDestroy() dereferences it without a
    // check.
    DemoRunner* runner = nullptr;
    void onDestroy() override {
        platform::Log::info("shutting down");
        platform::Log::warning("could not finish the job");
        runner->note("gone at " + platform::TextFormat::fixed(runner->now(), 2) + " s, engine " +
                     (runner->engine().shuttingDown() ? "shutting down" : "running"));
    }
};

// Quiet runs still fill the timeline, which the tests read back through texts().
DemoOptions quiet() {
    DemoOptions options;
    options.quiet = true;
    return options;
}

// Drops the times, so comparing two runs compares the wording and order of their lines.
std::vector<std::string> texts(const Timeline& t) {
    std::vector<std::string> out;
    for (const auto& l : t.lines()) out.push_back(l.text);
    return out;
}

enum class Kind { Action, Trigger, Probe, EveryFrame };
const char* nameOf(Kind k) {
    return k == Kind::Action ? "an action" : k == Kind::Trigger ? "a trigger" : k == Kind::Probe ? "a probe" : "a per-frame function";
}

// The frame a scripted function runs for: the one an action feeds, the one just stepped for the others.
int frameNow(DemoRunner& run) { return static_cast<int>(std::lround(run.noteTime() / run.options().dt)); }

// Adds `body` to the run as one of the kind; a trigger's body is its condition. A body as small as a pointer or
// two stays small in its wrapper, so the function is kept inside the runner's own list, not beside it.
template <class Body>
void add(DemoRunner& run, Kind kind, Body body) {
    switch (kind) {
    case Kind::Action: run.at(run.now(), body); break;
    // The comma runs the body and then yields false, so the condition never holds and the empty
    // action is never called.
    case Kind::Trigger: run.when([body] { return body(), false; }, 0, [] {}); break;
    // The return type is spelled out because a bare std::nullopt would not deduce to an optional
    // string.
    case Kind::Probe: run.watch([body]() -> std::optional<std::string> { return body(), std::nullopt; }); break;
    case Kind::EveryFrame: run.everyFrame(body); break;
    }
}

}  // namespace

TEST(DemoRunner, WhatRunsMayAddActionsTriggersProbesAndPerFrameFunctionsThatRunByTheNextFrame) {
    const std::vector<Kind> kinds{Kind::Action, Kind::Trigger, Kind::Probe, Kind::EveryFrame};
    for (Kind adder : kinds)
        for (Kind added : kinds) {
            SCOPED_TRACE(std::string(nameOf(adder)) + " adds " + nameOf(added));
            platform::TempDataDirectory data;
            DemoRunner runner(quiet());
            struct Added {
                DemoRunner* run;
                Kind kind;
                int addedAt = -1;
                // One slot for each function to be added; -1 means it has not run yet.
                std::vector<int> firstRun = std::vector<int>(16, -1);
            } state{&runner, added};
            // Adding must not move the function that adds: it reads its capture again afterwards.
            add(runner, adder, [s = &state] {
                const int frame = frameNow(*s->run);
                // Triggers, probes and per-frame functions are called again in later frames; this
                // keeps the additions to the first call.
                if (s->addedAt >= 0) return;
                for (std::size_t i = 0; i < s->firstRun.size(); ++i)
                    add(*s->run, s->kind, [s, i] {
                        if (s->firstRun[i] < 0) s->firstRun[i] = frameNow(*s->run);
                    });
                // Written through the capture after all sixteen additions, so a function moved by
                // a growing list would use a dead capture here.
                s->addedAt = frame;
            });
            runner.run(10 * runner.options().dt);
            // The clock starts at 0 and the first step is frame 1, so the adder must have run at
            // once. The added functions must then first run in frame 1 or 2; one that never ran
            // still holds -1 and fails the lower bound.
            ASSERT_EQ(state.addedAt, 1);
            for (int ran : state.firstRun) {
                EXPECT_GE(ran, state.addedAt);
                EXPECT_LE(ran, state.addedAt + 1);
            }
        }
}

TEST(DemoRunner, LinesFromTheEngineTeardownAreSafeAndItsWarningsFailTheRunOnStandardError) {
    platform::TempDataDirectory data;
    DemoRunner runner(quiet());
    runner.engine().createObject("Noisy").addComponent<NoisyOnDestroy>().runner = &runner;
    runner.run(0.5f);
    // The run itself is clean: the failure checked below comes from close() alone.
    EXPECT_EQ(runner.exitCode(), 0);

    testing::internal::CaptureStderr();
    runner.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "demo: could not finish the job\n");
    EXPECT_EQ(runner.failures(), std::vector<std::string>{"could not finish the job"});
    EXPECT_EQ(runner.exitCode(), 1);
    // The info line and the note reach the timeline, while the warning goes to the failures and
    // standard error instead.
    EXPECT_EQ(texts(runner.timeline()),
              (std::vector<std::string>{"log: shutting down", "gone at 0.50 s, engine shutting down"}));
    EXPECT_FLOAT_EQ(runner.timeline().lines().back().time, 0.5f);
    runner.close();  // again: nothing left to do
    // A closed runner ignores run(), so its clock stays at 0.5 s rather than reaching 1.5 s.
    runner.run(1.0f);
    EXPECT_FLOAT_EQ(runner.now(), 0.5f);
}

TEST(DemoRunner, ARunThatNeverWritesItsPictureLeavesNoDebugRecordingOn) {
    platform::TempDataDirectory data;
    {
        DemoOptions options = quiet();
        options.svgPath = (data.path() / "never.svg").string();
        DemoRunner runner(options);
        // Calls setup() and run() directly instead of runDemoLevel(), so the requested picture is
        // never written and the runner's destruction has to switch the recording off.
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
        // A regular file stands where the directory should be, so preferences.json cannot be
        // created beneath it.
        platform::Preferences::setDataDirectory(notADirectory);
        DemoRunner runner(quiet());
        // The level itself still succeeds, because the failed save comes to light only in close().
        EXPECT_EQ(runDemoLevel(*findDemoLevel(name), runner), 0);
        testing::internal::CaptureStderr();
        runner.close();
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind from position 0 is a prefix test; the rest of the line is left open.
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
    // Two ways to fail: a parent directory that does not exist, and a target that is itself a
    // directory.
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
        // Starts before the level runs, because the picture is written, and its failure reported,
        // inside runDemoLevel().
        testing::internal::CaptureStderr();
        EXPECT_EQ(runDemoLevel(*findDemoLevel(c.level), runner), 1);
        const std::string line = "could not write the picture \"" + c.path.string() + "\": " + c.reason;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "demo: " + line + "\n");
        EXPECT_EQ(runner.failures(), std::vector<std::string>{line});
    }
    // A failed write must not create the missing parent directory either.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "missing"));
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))  // no temporary file left behind
        EXPECT_EQ(entry.path().filename(), platform::Preferences::fileName);
}

TEST(DemoRunner, ALevelPlaysTheSameWhateverRanBeforeItInTheProcess) {
    auto play = [](const char* name) {
        platform::TempDataDirectory data;
        DemoRunner runner(quiet());
        EXPECT_EQ(runDemoLevel(*findDemoLevel(name), runner), 0) << name;
        return texts(runner.timeline());
    };
    // Arena, menu, arena: if the second arena inherited the generator's state from the menu run,
    // its lines could differ from the first.
    const std::vector<std::string> first = play("arena");
    play("menu");  // draws from the shared random generator: voice lines at random intervals
    EXPECT_EQ(play("arena"), first);
}
