#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoCommandLine.h"

namespace {
DemoCommandLine parse(std::vector<std::string> args) { return DemoCommandLine::parse(args); }

struct BadLine {
    std::vector<std::string> args;
    std::string error;  // a part of the message
};
}  // namespace

TEST(DemoCommandLine, RefusesNumbersThatAreNotFiniteDecimalsOrOutsideTheBounds) {
    const std::string seconds = "--seconds needs a decimal number of seconds from 0 to 1000, not '";
    const std::string dt = "--dt needs a decimal frame length from 0.001 to 1 seconds, not '";
    const std::vector<BadLine> cases{
        {{"--dt", "nan"}, dt + "nan'"},           {{"--seconds", "nan"}, seconds + "nan'"},
        {{"--seconds", "0x10"}, seconds + "0x10'"}, {{"--seconds", "inf"}, seconds + "inf'"},
        {{"--seconds", "1e39"}, seconds + "1e39'"}, {{"--seconds", "1e12"}, seconds + "1e12'"},
        {{"--seconds", "1000.01"}, seconds},      {{"--seconds", "-1"}, seconds},
        {{"--seconds", ""}, seconds},             {{"--seconds", " 5"}, seconds},
        {{"--seconds", "5s"}, seconds},           {{"--seconds", "1e"}, seconds},
        {{"--seconds", "."}, seconds},            {{"--dt", "1e-30"}, dt + "1e-30'"},
        {{"--dt", "1e-7"}, dt + "1e-7'"},         {{"--dt", "0.0009"}, dt},
        {{"--dt", "0"}, dt},                      {{"--dt", "1.5"}, dt},
        {{"--dt", "-inf"}, dt},                   {{"--dt", "0x1p-4"}, dt},
        {{"--dt"}, "--dt needs a value"},
    };
    for (const BadLine& c : cases) {
        const DemoCommandLine line = parse(c.args);
        EXPECT_EQ(line.action, DemoCommandLine::Action::Error) << c.args.back();
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
}

TEST(DemoCommandLine, AcceptsDecimalNumbersUpToTheBounds) {
    struct Good {
        std::vector<std::string> args;
        float seconds, dt;
    };
    for (const Good& c : std::vector<Good>{{{"--seconds", "1000", "--dt", "0.001"}, 1000.0f, 0.001f},
                                           {{"--seconds", "0", "--dt", "1"}, 0.0f, 1.0f},
                                           {{"--seconds", "2.5", "--dt", "1e-2"}, 2.5f, 0.01f},
                                           {{"--seconds", ".5", "--dt", "+0.05"}, 0.5f, 0.05f},
                                           {{"--seconds", "7.", "--dt", "2.5E-2"}, 7.0f, 0.025f}}) {
        const DemoCommandLine line = parse(c.args);
        ASSERT_EQ(line.action, DemoCommandLine::Action::Run) << line.error;
        EXPECT_FLOAT_EQ(line.options.seconds, c.seconds);
        EXPECT_FLOAT_EQ(line.options.dt, c.dt);
        EXPECT_EQ(line.level, &demoLevels().front());
    }
}

TEST(DemoCommandLine, RefusesLevelsVariantsAndPicturesThatDoNotExist) {
    const std::vector<BadLine> cases{
        {{""}, "unknown level ''; levels: arena traversal ropes minigames menu"},
        {{"dungeon"}, "unknown level 'dungeon'"},
        {{"arena", "ropes"}, "unexpected argument 'ropes'"},
        {{"traversal", "--variant", "fast"}, "level 'traversal' has no variant 'fast'"},
        {{"traversal", "--variant", ""}, "level 'traversal' has no variant ''"},
        {{"minigames", "--svg", "a.svg"}, "level 'minigames' has no top-down picture (--svg)"},
        {{"ropes", "--side-svg", "a.svg"}, "level 'ropes' has no side picture (--side-svg)"},
        {{"menu", "--svg", ""}, "--svg needs a file name"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const BadLine& c : cases) {
        const DemoCommandLine line = parse(c.args);
        EXPECT_EQ(line.action, DemoCommandLine::Action::Error) << c.error;
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
    const DemoCommandLine menu = parse({"menu", "--svg", "top.svg", "--side-svg", "side.svg", "--quiet"});
    ASSERT_EQ(menu.action, DemoCommandLine::Action::Run) << menu.error;
    EXPECT_EQ(menu.level->name, "menu");
    EXPECT_TRUE(menu.options.quiet);
}

TEST(DemoCommandLine, HelpNamesTheBoundsAndTheExitCodes) {
    EXPECT_EQ(parse({"arena", "--help"}).action, DemoCommandLine::Action::Help);
    const std::string help = DemoCommandLine::helpText();
    for (const char* part : {"--seconds N      simulated seconds to run, from 0 to 1000",
                             "--dt S           frame length in seconds, from 0.001 to 1", "also with --quiet",
                             "2 for a command line that cannot run", "  arena        grab an enemy"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(DemoCommandLine, HelpNamesTheEnvironmentVariablesAndTheDefaults) {
    const std::string help = DemoCommandLine::helpText();
    for (const char* part : {"MELEE_DATA_DIR", "$XDG_DATA_HOME/melee-game", "~/.local/share/melee-game", "$HOME",
                             "MELEE_DEVICE_MEMORY_MB", "default 4096"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}
