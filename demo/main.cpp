#include <cstdio>
#include <string>
#include <vector>

#include "DemoCommandLine.h"
#include "LevelRegistry.h"

int main(int argc, char** argv) {
    const DemoCommandLine command = DemoCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == DemoCommandLine::Action::Help) {
        std::fputs(DemoCommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (command.action == DemoCommandLine::Action::Error) {
        std::fprintf(stderr, "demo: %s\n", command.error.c_str());
        return DemoCommandLine::kUsageError;
    }
    const DemoLevel& level = *command.level;
    if (!command.options.quiet) std::printf("demo level '%s': %s\n", level.name.c_str(), level.description.c_str());
    DemoRunner runner(command.options);
    const int code = runDemoLevel(level, runner);
    // The engine's teardown saves the preferences; a failure there must still decide the exit code.
    runner.close();
    return code != 0 ? code : runner.exitCode();
}
