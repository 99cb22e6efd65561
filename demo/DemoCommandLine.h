#pragma once
#include <string>
#include <vector>

#include "DemoRunner.h"
#include "LevelRegistry.h"

/// The demo program's command line: the level and the options of one run, checked before anything runs.
class DemoCommandLine {
public:
    /// Shortest frame: below it a long run takes hours, and the game clock (a float) stops resolving frames.
    static constexpr double kMinDt = 0.001;
    static constexpr double kMaxDt = 1.0;
    /// Longest run: up to here the game clock as components read it (a float) resolves 1/16 of the shortest frame.
    static constexpr double kMaxSeconds = 1000.0;
    /// Exit code for a command line that cannot run.
    static constexpr int kUsageError = 2;

    enum class Action { Run, Help, Error };

    /// Reads the arguments after the program name.
    static DemoCommandLine parse(const std::vector<std::string>& args);
    /// The --help text.
    static std::string helpText();

    Action action = Action::Run;
    /// One line saying what is wrong (Action::Error).
    std::string error;
    DemoOptions options;
    /// The level to run (Action::Run).
    const DemoLevel* level = nullptr;
};
