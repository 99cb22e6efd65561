#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/DirectoryLock.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

using namespace platform;

// Several processes sharing one data directory.

namespace {
/// A pipe one side writes single bytes into and the other waits on.
struct Signal {
    int fds[2];
    Signal() {
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    }
    ~Signal() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void send() const { (void)!::write(fds[1], "x", 1); }
    void wait() const {
        char c;
        (void)!::read(fds[0], &c, 1);
    }
};

int exitStatus(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
}  // namespace

TEST(PreferencesSharing, ProcessesSavingIntoOneDirectoryAtOnceKeepEveryKeyEitherWrote) {
    TempDataDirectory dir;
    constexpr int kProcesses = 4;
    constexpr int kRounds = 40;
    Signal start;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::setFallbackEnabled(false);
            int failures = 0;
            {
                Engine e;
                Preferences::hasKey("load now");
                start.wait();
                for (int r = 0; r < kRounds; ++r) {
                    Preferences::setInt("p" + std::to_string(p) + "-" + std::to_string(r), r);
                    Preferences::setInt("shared", p);
                    if (!Preferences::save()) ++failures;
                }
            }
            ::_exit(failures);
        }
        children.push_back(pid);
    }
    for (int p = 0; p < kProcesses; ++p) start.send();
    for (pid_t pid : children) EXPECT_EQ(exitStatus(pid), 0);
    Engine e;
    LogCapture log;
    for (int p = 0; p < kProcesses; ++p)
        for (int r = 0; r < kRounds; ++r) {
            const std::string key = "p" + std::to_string(p) + "-" + std::to_string(r);
            EXPECT_EQ(Preferences::getInt(key, -1), r) << key;
        }
    EXPECT_GE(Preferences::getInt("shared", -1), 0);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"preferences.json"});  // no lock file, no leftovers
}

TEST(PreferencesSharing, ASaveAppliesOnlyWhatThisStoreChangedToWhatIsOnDisk) {
    TempDataDirectory dir;
    writeFile(dir.file(), R"({"a": 1, "b": 2, "c": 3})");
    Engine e;
    EXPECT_EQ(Preferences::getInt("b"), 2);
    // Another process saves in the meantime.
    writeFile(dir.file(), R"({"a": 100, "b": 20, "c": 3, "d": 4, "gone": 5})");
    Preferences::setInt("a", 10);  // changed by both: the last save wins
    Preferences::deleteKey("c");
    Preferences::deleteKey("gone");  // never seen here, deleted all the same
    Preferences::setString("e", "five");
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(readFile(dir.file()), "{\n  \"a\": 10,\n  \"b\": 20,\n  \"d\": 4,\n  \"e\": \"five\"\n}\n");
    EXPECT_EQ(Preferences::getInt("d"), 4);  // the store now holds what it wrote
    EXPECT_FALSE(Engine::current().service<PreferencesStore>().hasUnsavedChanges());

    // A delete-all replaces everything, also what others stored since.
    writeFile(dir.file(), R"({"x": 1})");
    Preferences::deleteAll();
    Preferences::setInt("y", 2);
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(readFile(dir.file()), "{\n  \"y\": 2\n}\n");

    // With nothing changed, a save writes what is on disk.
    writeFile(dir.file(), R"({"z": 3})");
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(readFile(dir.file()), "{\n  \"z\": 3\n}\n");
    EXPECT_FALSE(Preferences::hasKey("y"));
}

TEST(PreferencesSharing, ALeftoverTemporaryFileIsKeptWhileASaveHoldsTheLockAndRemovedAfter) {
    TempDataDirectory dir;
    writeFile(dir.file(), R"({"a": 1})");
    Signal holding, release, released;
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int code = 0;
        {
            DirectoryLock lock(dir.path(), true);
            code = lock.held() ? 0 : 1;
            holding.send();
            release.wait();
        }
        released.send();
        release.wait();  // still running after it let go, so its process id names a live process
        ::_exit(code);
    }
    // As a writer in another pid namespace would name it: a number that means nothing here, or our own.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::vector<std::string> temporaries{"preferences.json.tmp-" + std::to_string(gone),
                                               "preferences.json.tmp-" + std::to_string(writer),
                                               "preferences.json.tmp-" + std::to_string(::getpid())};
    holding.wait();
    for (const auto& name : temporaries) writeFile(dir.path() / name, "{\"a\": 2");
    {
        Engine e;
        EXPECT_EQ(Preferences::getInt("a"), 1);
    }
    for (const auto& name : temporaries) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    release.send();
    released.wait();
    {
        Engine e;
        EXPECT_EQ(Preferences::getInt("a"), 1);
    }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"preferences.json"});
    release.send();
    EXPECT_EQ(exitStatus(writer), 0);
}

TEST(PreferencesSharing, ASaveReadsTheFileAgainEvenWhenItsSizeAndTimesAreAsLastSeen) {
    TempDataDirectory dir;
    Engine e;
    Preferences::setInt("a", 1);
    ASSERT_TRUE(Preferences::save());
    // Another writer rewrites the file in place, the same size, and puts its modification time back.
    struct stat before {};
    ASSERT_EQ(::stat(dir.file().c_str(), &before), 0);
    const std::string theirs = "{\n  \"b\": 1\n}\n";
    ASSERT_EQ(readFile(dir.file()).size(), theirs.size());
    const int fd = ::open(dir.file().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, theirs.data(), theirs.size(), 0), static_cast<ssize_t>(theirs.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(dir.file().c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    Preferences::setInt("c", 2);
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(readFile(dir.file()), "{\n  \"b\": 1,\n  \"c\": 2\n}\n");
}
