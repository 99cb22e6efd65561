#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DemoRunner.h"

/// Stretches of one run of a level (the plain run or a variant) where play goes on and the timeline records no
/// line, at the default frame length: the test that counts heap allocations measures these.
struct SteadyPlay {
    std::string variant;  // "" for the plain run
    std::vector<std::pair<float, float>> windows;  // seconds from, to; in order
    std::string whyNone;  // why the run has no such stretch (then no windows)
};

/// One playable demo level: builds its scene and script into a runner, and says how long it runs.
struct DemoLevel {
    std::string name;
    std::string description;
    float defaultSeconds;
    std::vector<std::string> variants;
    /// A variant's own length where its story is shorter than the level's.
    std::vector<std::pair<std::string, float>> variantSeconds;
    /// The longest frame (--dt) at which every run of the level plays its whole story; at longer frames the
    /// game's rules let some step not happen, and the timeline says which in a warning line.
    float wholeStoryUpToDt = 0.1f;
    /// Which pictures the level can write (--svg, --side-svg).
    bool topPicture = false;
    bool sidePicture = false;
    /// Builds the scene and the scripted input; returns false when the options do not fit the level.
    std::function<bool(DemoRunner&)> setup;
    /// Points of paths the level keeps for its pictures, for memory checks (may be empty: none kept).
    std::function<std::size_t(DemoRunner&)> keptPathPoints;
    /// Writes the pictures asked for by the options after the run (may be empty).
    std::function<void(DemoRunner&)> finish;
    /// For each run, plain and variants: a level that names none for a run fails the steady-allocation test.
    std::vector<SteadyPlay> steadyPlay;
};

/// The length of a run of `level` with `variant` ("" for the plain run) when --seconds is not given.
float levelSeconds(const DemoLevel& level, const std::string& variant);

/// The demo levels, in build-list order; the first is the default.
const std::vector<DemoLevel>& demoLevels();
const DemoLevel* findDemoLevel(const std::string& name);

/// Runs a level to its end and writes its pictures: 0 on success, 1 when something failed (see
/// DemoRunner::fail), 2 when the options do not fit the level.
int runDemoLevel(const DemoLevel& level, DemoRunner& runner);
