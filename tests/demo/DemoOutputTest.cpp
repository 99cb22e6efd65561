#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

extern char** environ;

namespace {

// ReaderGone: a pipe whose read end was closed before the demo started.
enum class Out { DevFull, Closed, File, ReaderGone };

struct Finished {
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    std::string err;
};

// Runs the demo program with standard output to /dev/full, closed, to a file or to a pipe nobody reads, and standard
// error to a file.
Finished runDemo(const std::vector<std::string>& args, Out out, const std::filesystem::path& dir) {
#ifndef MELEE_DEMO_BINARY
    (void)args, (void)out, (void)dir;
    return {};
#else
    const std::string errPath = (dir / "stderr.txt").string(), outPath = (dir / "stdout.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    int pipeEnds[2] = {-1, -1};
    if (out == Out::ReaderGone) {
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
        ::close(pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    } else if (out == Out::Closed) posix_spawn_file_actions_addclose(&files, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, out == Out::DevFull ? "/dev/full" : outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> env{"MELEE_DATA_DIR=" + dir.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("MELEE_DATA_DIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp, argv{const_cast<char*>(MELEE_DEMO_BINARY)};
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    for (auto& a : argCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, MELEE_DEMO_BINARY, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (pipeEnds[1] != -1) ::close(pipeEnds[1]);
    Finished f;
    if (spawned != 0) return f;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) f.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) f.signal = WTERMSIG(status);
    f.err = readFile(errPath);
    return f;
#endif
}

}  // namespace

TEST(DemoOutput, AnOutputThatCannotBeWrittenIsOneLineOnStandardErrorAndAFailure) {
#ifndef MELEE_DEMO_BINARY
    GTEST_SKIP() << "the demo program is not built";
#endif
    struct Case {
        std::vector<std::string> args;
        Out out;
        int status;
        std::string err;
    };
    const std::string timeline = "demo: could not write the timeline: ", help = "demo: could not write the help text: ";
    const std::vector<Case> cases{
        {{"arena"}, Out::DevFull, 1, timeline + "No space left on device\n"},
        {{"arena"}, Out::Closed, 1, timeline + "Bad file descriptor\n"},
        {{"menu", "--seconds", "0.5"}, Out::DevFull, 1, timeline + "No space left on device\n"},
        {{"--help"}, Out::DevFull, 1, help + "No space left on device\n"},
        {{"--help"}, Out::Closed, 1, help + "Bad file descriptor\n"},
        // Nothing to write: nothing failed.
        {{"arena", "--quiet"}, Out::DevFull, 0, ""},
        {{"arena", "--quiet"}, Out::Closed, 0, ""},
        {{"arena"}, Out::File, 0, ""},
        {{"--help"}, Out::File, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "") + " with standard output " +
                     (c.out == Out::DevFull ? "/dev/full" : c.out == Out::Closed ? "closed" : "a file"));
        platform::TempDataDirectory dir;
        const Finished f = runDemo(c.args, c.out, dir.path());
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.err, c.err);
    }
}

// A reader that went away costs the run nothing of its own work; the program then ends by SIGPIPE, without a word,
// unless something else failed.
TEST(DemoOutput, AReaderThatWentAwayStillGetsTheRunsWorkDoneThenEndsBySigpipe) {
#ifndef MELEE_DEMO_BINARY
    GTEST_SKIP() << "the demo program is not built";
#endif
    struct Case {
        std::vector<std::string> args;  // "PIC" is replaced by the picture's path in the data directory
        bool pictureWritten, saved;
        int status, signal;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"traversal", "--svg", "PIC"}, true, false, -1, SIGPIPE, ""},
        {{"menu", "--seconds", "5", "--side-svg", "PIC"}, true, true, -1, SIGPIPE, ""},
        {{"--help"}, false, false, -1, SIGPIPE, ""},
        {{"minigames", "--quiet"}, false, true, 0, 0, ""},
        // Something else not done: its line and exit 1, and no word about the reader.
        {{"ropes", "--svg", "missing/PIC"}, false, false, 1, 0, "demo: could not write the picture \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : ""));
        platform::TempDataDirectory dir;
        const std::filesystem::path picture = dir.path() / "picture.svg";
        std::vector<std::string> args = c.args;
        for (auto& a : args) {
            if (a == "PIC") a = picture.string();
            else if (a == "missing/PIC") a = (dir.path() / "missing" / "picture.svg").string();
        }
        const Finished f = runDemo(args, Out::ReaderGone, dir.path());
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.signal, c.signal);
        EXPECT_EQ(f.err.substr(0, c.err.size()), c.err) << f.err;
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), c.err.empty() ? 0 : 1) << f.err;
        EXPECT_EQ(std::filesystem::exists(picture), c.pictureWritten);
        if (c.pictureWritten) {
            EXPECT_NE(readFile(picture).find("</svg>"), std::string::npos);
        }
        EXPECT_EQ(std::filesystem::exists(dir.path() / "preferences.json"), c.saved);  // the final save
    }
}
