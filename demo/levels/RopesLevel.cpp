#include "levels/Levels.h"
#include "levels/RopeCourse.h"
#include "platform/core/TextFormat.h"

namespace {
constexpr float kCourseStart = 0.5f;
// The course's script runs 9 s from its start; a second more shows the player standing after the release.
constexpr float kLevelSeconds = kCourseStart + 10.0f;
}  // namespace

DemoLevel ropesLevel() {
    DemoLevel level;
    level.name = "ropes";
    level.description = "walk onto a spline rope, ride it both ways and jump off; a second rope left by ForceExitRope";
    level.defaultSeconds = kLevelSeconds;
    // Stretches between the lines of the script, a few hundred frames each.
    level.steadyPlay = {{"",
                         {{2.53f, 3.24f}, {3.30f, 3.99f}, {4.05f, 4.66f}, {5.92f, 6.66f}, {8.03f, 8.66f}, {8.72f, 9.66f},
                          {9.72f, 10.4f}},
                         ""}};
    level.topPicture = true;
    level.setup = [](DemoRunner& run) {
        auto& player = run.engine().createObject("Player");
        player.transform().setPosition({1.5f, 1.0f, 0.0f});
        const float end = addRopeCourse(run, player, {0, 0, 0}, kCourseStart);
        run.note("ropes level built; the course runs until " + platform::TextFormat::fixed(end, 2) + " s");
        return true;
    };
    level.keptPathPoints = [](DemoRunner& run) { return ropeCoursePathPoints(run); };
    level.finish = [](DemoRunner& run) {
        if (run.options().svgPath.empty()) return;
        LevelPicture picture(-2, -2, 12, 10, 40, "rope course, top view (x right, z up)");
        drawRopeCourse(run, picture);
        picture.save(run, run.options().svgPath);
    };
    return level;
}
