#include "levels/Levels.h"

DemoLevel arenaLevel() {
    DemoLevel level;
    level.name = "arena";
    level.description = "grab an enemy, carry it to a wall finisher spot and finish it";
    level.defaultSeconds = 1.0f;
    level.setup = [](DemoRunner& run) {
        run.engine().createObject("Ground");
        run.note("arena built");
        return true;
    };
    return level;
}
