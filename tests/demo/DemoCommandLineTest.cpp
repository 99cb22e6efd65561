/*
 * Checks how the demo's arguments become either a run with a level and options, a request for
 * help, or an error with a message. Most tests are tables: each row goes through parse(), and the
 * resulting action is checked before the message or the options. Error texts are matched in part,
 * so a row may give just the portion that matters to it. The help text is checked for the bounds,
 * defaults and variables it has to mention.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoCommandLine.h"

namespace {
// Lets a test write its arguments as a braced list; the program name is not among them.
DemoCommandLine parse(std::vector<std::string> args) { return DemoCommandLine::parse(args); }

struct BadLine {
    std::vector<std::string> args;
    std::string error;  // a part of the message
};
}  // namespace

TEST(DemoCommandLine, RefusesNumbersThatAreNotFiniteDecimalsOrOutsideTheBounds) {
    // Both prefixes end at the opening quote. A row can add the rejected value and the closing
    // quote to check that the value is repeated, or leave them out.
    const std::string seconds = "--seconds needs a decimal number of seconds from 0 to 1000, not '";
    const std::string dt = "--dt needs a decimal frame length from 0.001 to 1 seconds, not '";
    // The rows cover forms that the C library's number parsing accepts but this command line does
    // not: nan, inf, hexadecimal and leading blanks. nan also needs a check of its own, since it
    // compares false with both bounds. 1e39 is too large for a float, while 1e12 fits and merely
    // breaks the upper bound. 1000.01 and 0.0009 lie just outside the limits.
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
    // Both bounds are inclusive: 0 and 1000 seconds, 0.001 and 1 for the frame length. A leading
    // plus sign, a missing digit on one side of the point and an exponent in either case are
    // accepted.
    for (const Good& c : std::vector<Good>{{{"--seconds", "1000", "--dt", "0.001"}, 1000.0f, 0.001f},
                                           {{"--seconds", "0", "--dt", "1"}, 0.0f, 1.0f},
                                           {{"--seconds", "2.5", "--dt", "1e-2"}, 2.5f, 0.01f},
                                           {{"--seconds", ".5", "--dt", "+0.05"}, 0.5f, 0.05f},
                                           {{"--seconds", "7.", "--dt", "2.5E-2"}, 7.0f, 0.025f}}) {
        const DemoCommandLine line = parse(c.args);
        ASSERT_EQ(line.action, DemoCommandLine::Action::Run) << line.error;
        EXPECT_FLOAT_EQ(line.options.seconds, c.seconds);
        EXPECT_FLOAT_EQ(line.options.dt, c.dt);
        // No row names a level, so the first registered one is chosen. Comparing addresses shows
        // that the result points into the registry instead of holding a copy.
        EXPECT_EQ(line.level, &demoLevels().front());
    }
}

TEST(DemoCommandLine, RefusesLevelsVariantsAndPicturesThatDoNotExist) {
    // An empty argument counts as a name that does not exist, not as an absent one, so an empty
    // level does not fall back to the default. Variants and pictures are checked against the
    // chosen level, so an option that is valid for one level can be an error for another.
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
    // The menu level has both pictures, so here the two options pass together.
    const DemoCommandLine menu = parse({"menu", "--svg", "top.svg", "--side-svg", "side.svg", "--quiet"});
    ASSERT_EQ(menu.action, DemoCommandLine::Action::Run) << menu.error;
    EXPECT_EQ(menu.level->name, "menu");
    EXPECT_TRUE(menu.options.quiet);
}

TEST(DemoCommandLine, AValueIsNeverOneOfTheOptions) {
    // An option that lacks its value must not swallow the next option: "--svg --quiet" would
    // otherwise write a picture called "--quiet" and lose the quiet setting. The rule holds for
    // options with an attached value, such as "--seconds=5", and for values given after an equals
    // sign. Even --help is refused in the place of a value instead of showing the help.
    const std::vector<BadLine> cases{
        {{"ropes", "--svg", "--quiet"}, "--svg needs a file name, not the option '--quiet'"},
        {{"menu", "--side-svg", "--svg", "a.svg"}, "--side-svg needs a file name, not the option '--svg'"},
        {{"traversal", "--variant", "--quiet"}, "--variant needs a variant name, not the option '--quiet'"},
        {{"--seconds", "--dt", "0.1"}, "--seconds needs a number of seconds, not the option '--dt'"},
        {{"--dt", "--help"}, "--dt needs a frame length, not the option '--help'"},
        {{"--svg", "-h"}, "--svg needs a file name, not the option '-h'"},
        {{"--svg", "--seconds=5"}, "--svg needs a file name, not the option '--seconds=5'"},
        {{"--svg=--quiet"}, "--svg needs a file name, not the option '--quiet'"},
        {{"--svg="}, "--svg needs a file name"},
        {{"--seconds="}, "--seconds needs a decimal number of seconds from 0 to 1000, not ''"},
        {{"--dt=0"}, "--dt needs a decimal frame length"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--fast=1"}, "unknown option '--fast=1'"},
        {{"--svg"}, "--svg needs a value"},
    };
    for (const BadLine& c : cases) {
        const DemoCommandLine line = parse(c.args);
        EXPECT_EQ(line.action, DemoCommandLine::Action::Error) << c.error;
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
}

TEST(DemoCommandLine, TakesValuesAfterAnEqualsSignAndFilesNamedLikeOptionsByPath) {
    struct Good {
        std::vector<std::string> args;
        DemoOptions options;
        std::string level;
    };
    // Names every option field, so a row also states which options must keep their defaults.
    auto options = [](float seconds, float dt, std::string svg, std::string side, std::string variant, bool quiet) {
        DemoOptions o;
        o.seconds = seconds, o.dt = dt, o.svgPath = std::move(svg), o.sideSvgPath = std::move(side);
        o.variant = std::move(variant), o.quiet = quiet;
        return o;
    };
    // Rows without --dt expect the default, read from DemoOptions so that changing it does not
    // break them.
    const float d = DemoOptions{}.dt;
    // The split is made at the first equals sign, so "--side-svg=a=b.svg" gives the name
    // "a=b.svg". A file whose name looks like an option can be given with "./" in front, and a
    // single dash is accepted as a name. The -1 stands for seconds that were not given; a user
    // cannot enter it, since the accepted range starts at 0.
    const std::vector<Good> cases{
        {{"menu", "--seconds=5", "--dt=0.05", "--svg=top.svg", "--side-svg=a=b.svg"},
         options(5, 0.05f, "top.svg", "a=b.svg", "", false), "menu"},
        {{"traversal", "--variant=cancel", "--quiet"}, options(-1, d, "", "", "cancel", true), "traversal"},
        {{"ropes", "--svg", "./--quiet"}, options(-1, d, "./--quiet", "", "", false), "ropes"},
        {{"menu", "--svg=./--side-svg", "--side-svg", "./-h"}, options(-1, d, "./--side-svg", "./-h", "", false), "menu"},
        {{"ropes", "--svg", "-"}, options(-1, d, "-", "", "", false), "ropes"},
    };
    for (const Good& c : cases) {
        const DemoCommandLine line = parse(c.args);
        ASSERT_EQ(line.action, DemoCommandLine::Action::Run) << line.error;
        EXPECT_EQ(line.level->name, c.level);
        EXPECT_FLOAT_EQ(line.options.seconds, c.options.seconds);
        EXPECT_FLOAT_EQ(line.options.dt, c.options.dt);
        EXPECT_EQ(line.options.svgPath, c.options.svgPath);
        EXPECT_EQ(line.options.sideSvgPath, c.options.sideSvgPath);
        EXPECT_EQ(line.options.variant, c.options.variant);
        EXPECT_EQ(line.options.quiet, c.options.quiet);
    }
    EXPECT_EQ(parse({"-h"}).action, DemoCommandLine::Action::Help);
}

TEST(DemoCommandLine, HelpNamesTheBoundsAndTheExitCodes) {
    // Help wins even after a valid level name.
    EXPECT_EQ(parse({"arena", "--help"}).action, DemoCommandLine::Action::Help);
    const std::string help = DemoCommandLine::helpText();
    // The runs of spaces belong to the match, so changing the column layout of the help text means
    // changing these strings too.
    for (const char* part : {"--seconds N      simulated seconds to run, from 0 to 1000",
                             "--dt S           frame length in seconds, from 0.001 to 1", "also with --quiet",
                             "2 for a command line that cannot run", "  arena        grab an enemy",
                             "  -h, --help       this text", "(--seconds=5)", "./--quiet"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(DemoCommandLine, HelpNamesTheEnvironmentVariablesAndTheDefaults) {
    const std::string help = DemoCommandLine::helpText();
    // Texts that a user relies on to find the data directory and to set the memory size, so
    // renaming a variable or changing the default must show up here.
    for (const char* part : {"MELEE_DATA_DIR", "$XDG_DATA_HOME/melee-game", "~/.local/share/melee-game", "$HOME",
                             "MELEE_DEVICE_MEMORY_MB", "default 4096"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}
