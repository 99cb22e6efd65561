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

int runDemoLevel(const DemoLevel& level, DemoRunner& runner) {
    if (!level.setup(runner)) return 2;
    float seconds = runner.options().seconds >= 0 ? runner.options().seconds : level.defaultSeconds;
    runner.run(seconds);
    if (level.finish) level.finish(runner);
    return runner.exitCode();
}
