/*
 * Builds the list of levels on first use and runs one of them: setup, simulation, then the
 * optional finishing step. The list is never changed afterwards, so pointers from findDemoLevel()
 * stay valid.
 */
#include "LevelRegistry.h"

#include "levels/Levels.h"

const std::vector<DemoLevel>& demoLevels() {
    static const std::vector<DemoLevel> levels = [] {
        std::vector<DemoLevel> l;
        for (auto make : {&arenaLevel, &traversalLevel, &ropesLevel, &minigamesLevel, &menuLevel})
            l.push_back(make());
        return l;
    }();
    return levels;
}

const DemoLevel* findDemoLevel(const std::string& name) {
    for (auto& l : demoLevels())
        if (l.name == name) return &l;
    return nullptr;
}

float levelSeconds(const DemoLevel& level, const std::string& variant) {
    for (const auto& [name, seconds] : level.variantSeconds)
        if (name == variant) return seconds;
    return level.defaultSeconds;
}

int runDemoLevel(const DemoLevel& level, DemoRunner& runner) {
    if (!level.setup(runner)) return 2;
    // A length of 0 counts as given; only a negative one falls back to the variant's or level's
    // own.
    float seconds = runner.options().seconds >= 0 ? runner.options().seconds : levelSeconds(level, runner.options().variant);
    runner.run(seconds);
    if (level.finish) level.finish(runner);
    return runner.exitCode();
}
