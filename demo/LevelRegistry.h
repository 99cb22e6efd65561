#pragma once
#include <functional>
#include <string>
#include <vector>

#include "DemoRunner.h"

/// One playable demo level: builds its scene and script into a runner, and says how long it runs.
struct DemoLevel {
    std::string name;
    std::string description;
    float defaultSeconds;
    std::vector<std::string> variants;
    /// Which pictures the level can write (--svg, --side-svg).
    bool topPicture = false;
    bool sidePicture = false;
    /// Builds the scene and the scripted input; returns false when the options do not fit the level.
    std::function<bool(DemoRunner&)> setup;
    /// Points of paths the level keeps for its pictures, for memory checks (may be empty: none kept).
    std::function<std::size_t(DemoRunner&)> keptPathPoints;
    /// Writes the pictures asked for by the options after the run (may be empty).
    std::function<void(DemoRunner&)> finish;
};

/// The demo levels, in build-list order; the first is the default.
const std::vector<DemoLevel>& demoLevels();
const DemoLevel* findDemoLevel(const std::string& name);

/// Runs a level to its end and writes its pictures: 0 on success, 1 when something failed (see
/// DemoRunner::fail), 2 when the options do not fit the level.
int runDemoLevel(const DemoLevel& level, DemoRunner& runner);
