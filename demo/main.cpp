#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <cstdio>
#include <string>
#include <vector>

#include "DemoCommandLine.h"
#include "LevelRegistry.h"

namespace {

// A standard descriptor closed at start would be taken by the next file the run opens (the preferences, a
// picture), and the timeline or an error line would land in that file. The root directory, open for reading only,
// holds its place: writing there still fails as on a closed descriptor, and so does reopening it (/dev/stdout).
void holdClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1) ::open("/", O_RDONLY | O_DIRECTORY);  // the lowest free number: fd
}

// A reader that went away (`demo | head`) ends the program as it ends the standard tools: by SIGPIPE, without a
// word. Raised only once the run's work (its pictures, its save) is done; writes fail with EPIPE until then.
[[noreturn]] void endForTheGoneReader() {
    std::fflush(stderr);
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe, nullptr);  // a mask inherited from whoever started us
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);  // not reached: the signal ends the program
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
    const DemoCommandLine command = DemoCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == DemoCommandLine::Action::Help) {
        std::fputs(DemoCommandLine::helpText().c_str(), stdout);
        if (const int error = Timeline::flushError(stdout); error == EPIPE) endForTheGoneReader();
        else if (error) {
            std::fprintf(stderr, "demo: could not write the help text: %s\n", std::strerror(error));
            return 1;
        }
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
    // The engine's teardown saves the preferences and the timeline is checked last: both decide the exit code.
    runner.close();
    if (code == 0 && runner.exitCode() == 0 && runner.readerGone()) endForTheGoneReader();
    return code != 0 ? code : runner.exitCode();
}
