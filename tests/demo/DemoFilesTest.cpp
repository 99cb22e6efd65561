/*
 * Runs demo levels in a temporary directory and inspects the files they leave when something
 * unusual already occupies a name: a symbolic link, a named pipe or an older picture. Each test
 * prepares the directory, runs a level, calls close() and then reads the exit code and the file
 * system. That order matters, because a failed save at close() turns a run that had succeeded so
 * far into exit code 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DemoRunner.h"
#include "LevelRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

// The files a run writes, where the names lead somewhere unexpected.

namespace {
DemoOptions quiet() {
    DemoOptions options;
    options.quiet = true;
    return options;
}

// lstat reports on a link itself instead of its target. If the call fails the result stays zeroed,
// and its mode of 0 matches none of the expected modes.
struct stat statOf(const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}
}  // namespace

TEST(DemoFiles, APictureNeverGoesThroughALinkPlantedBesideIt) {
    platform::TempDataDirectory data;
    const std::filesystem::path picture = data.path() / "out.svg", victim = data.path() / "v";
    writeFile(victim, "precious\n");
    // The link occupies a name next to the picture and points at the other file. Writing through
    // it would replace "precious", and removing it would fail the last check.
    std::filesystem::create_symlink(victim, data.path() / "out.svg.tmp");
    DemoOptions options = quiet();
    options.svgPath = picture.string();
    DemoRunner runner(options);
    EXPECT_EQ(runDemoLevel(*findDemoLevel("arena"), runner), 0);
    runner.close();
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_EQ(readFile(picture).rfind("<?xml", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(data.path() / "out.svg.tmp"));
}

TEST(DemoFiles, APipeAtThePreferencesNameIsLeftInPlaceAndTheFinalSaveFailsTheRun) {
    platform::TempDataDirectory data;
    // Opening a pipe for writing normally blocks until a reader appears, so a save that opened it
    // blindly could hang here.
    ASSERT_EQ(::mkfifo(data.file().c_str(), 0644), 0);
    DemoRunner runner(quiet());
    EXPECT_EQ(runDemoLevel(*findDemoLevel("minigames"), runner), 0);
    // Capturing starts after the level has run, so the text compared is what close() prints, which
    // appears even in a quiet run.
    testing::internal::CaptureStderr();
    runner.close();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "demo: Preferences: could not save " + data.file().string() +
                       " (it is a named pipe, not a file; left it in place).\n");
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(std::filesystem::symlink_status(data.file()).type(), std::filesystem::file_type::fifo);
}

TEST(DemoFiles, APictureThatReplacesAFileKeepsItsModeAndOwnerAndANewOneGetsReadWriteLessTheUmask) {
    struct Case {
        const char* what;
        mode_t existing;  // 0: no picture before
        uid_t owner;      // of the picture before (another user's only as root)
        mode_t umask;
        mode_t expected;
    };
    const uid_t us = ::geteuid();
    // 0604 under umask 077 shows that a kept mode is not masked again, which would give 0600. A
    // new file starts from 0666: less 022 that is 0644, less 002 it is 0664.
    std::vector<Case> cases{
        {"a 0640 picture", 0640, us, 022, 0640},
        {"a 0604 picture under umask 077", 0604, us, 077, 0604},
        {"a new picture under umask 022", 0, us, 022, 0644},
        {"a new picture under umask 002", 0, us, 002, 0664},
    };
    if (us == 0) cases.push_back({"another user's 0640 picture", 0640, 65534, 022, 0640});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TempDataDirectory data;
        const std::filesystem::path picture = data.path() / "out.svg";
        if (c.existing) {
            writeFile(picture, "old");
            // Set explicitly, because the mode of a newly created file depends on the umask in
            // force.
            ASSERT_EQ(::chmod(picture.c_str(), c.existing), 0);
            if (c.owner != us) {
                ASSERT_EQ(::chown(picture.c_str(), c.owner, c.owner), 0);
            }
        }
        DemoOptions options = quiet();
        options.svgPath = picture.string();
        // The umask belongs to the whole process, so it is changed after the setup and put back
        // once the runner is gone; otherwise it would leak into later cases.
        const mode_t previous = ::umask(c.umask);
        {
            DemoRunner runner(options);
            EXPECT_EQ(runDemoLevel(*findDemoLevel("arena"), runner), 0);
            runner.close();
            EXPECT_EQ(runner.exitCode(), 0);
        }
        ::umask(previous);
        EXPECT_EQ(readFile(picture).rfind("<?xml", 0), 0u);
        // The mask drops the file type bits and keeps the permissions along with setuid, setgid
        // and sticky.
        EXPECT_EQ(statOf(picture).st_mode & 07777, c.expected);
        EXPECT_EQ(statOf(picture).st_uid, c.owner);
        // The chown above used the owner's number for the group as well, so the same number is
        // expected here.
        EXPECT_EQ(statOf(picture).st_gid, static_cast<gid_t>(c.owner == us ? ::getegid() : c.owner));
    }
}
