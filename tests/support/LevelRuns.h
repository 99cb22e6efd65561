#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "LevelRegistry.h"

/// One run of a demo level: the plain run ("") or one of its variants.
struct LevelRun {
    std::string level;
    std::string variant;
    std::string label() const { return variant.empty() ? level : level + "/" + variant; }
    /// A test name part: letters, digits and underscores only.
    std::string id() const { return variant.empty() ? level : level + "_" + variant; }
};

/// How a test shows the run it was given.
inline void PrintTo(const LevelRun& r, std::ostream* os) { *os << r.label(); }

/// Every run of every registered level, in registry order: a level added later is in the list.
inline std::vector<LevelRun> allLevelRuns() {
    std::vector<LevelRun> runs;
    for (const DemoLevel& level : demoLevels()) {
        runs.push_back({level.name, ""});
        for (const std::string& v : level.variants) runs.push_back({level.name, v});
    }
    return runs;
}
