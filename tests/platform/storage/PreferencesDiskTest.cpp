/*
 * Puts unusual entries, damaged files and leftovers where the preferences store works, then checks
 * its warnings and the directory afterwards. Loading happens through an Engine's first use of
 * Preferences, and most tests go on to save and compare names and contents. Values still unsaved
 * when an Engine ends are saved then, so tests with an expected failure set the data directory
 * again to drop them. Child processes play the writers that are dead, running, killed during a
 * save or without access.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

using namespace platform;

// What the store finds on disk that it did not write, or left behind by a writer that was killed.

namespace {
// Starts a fresh engine and asks for a key, which makes the store load its file. It suits only
// cases where nothing is loaded, since finding "a" fails the expectation. The warnings come back
// joined, one per line, so callers can compare the whole text and notice an extra one.
std::string loadWarnings() {
    Engine e;
    LogCapture log;
    EXPECT_FALSE(Preferences::hasKey("a"));
    std::string all;
    for (auto& w : log.warnings()) all += w + "\n";
    return all;
}

/// A child process that has exited and been reaped: its id names no running process (until reused).
pid_t deadPid() {
    // Without the waitpid below, the ended child would remain as a zombie, whose id still counts
    // as existing when it is probed with kill.
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

/// A child that waits until killed.
struct RunningChild {
    // The fork happens while the member is initialized, so the constructor's body runs in both
    // processes. The child stays in the pause loop and never goes on into the test; the parent
    // continues with the child's id.
    pid_t pid = ::fork();
    RunningChild() {
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            for (;;) ::pause();
        }
    }
    ~RunningChild() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Signal 0 delivers nothing and only checks that the process exists. An error such as EPERM still
// means that it does, under another user, so ESRCH alone counts as gone.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

/// What a user or another program may leave at the store's name that the store must never replace.
struct NonRegularEntry {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    // The text expected in the parentheses of the load warning.
    std::string loadReason;
    // The text with which the parentheses of the save warning must end.
    std::string saveReason;
};

// The last row differs from the others: its link leads to a regular file, so the link is followed
// and the contents are what is refused. A plain file with such contents would be moved aside, but
// here both link and target must stay.
std::vector<NonRegularEntry> nonRegularEntries() {
    return {
        {"directory",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directory(p);
             writeFile(p / "inside", "x");
         },
         "it is a directory, not a file", "it is a directory, not a file; left it in place"},
        {"named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a named pipe, not a file", "it is a named pipe, not a file; left it in place"},
        {"socket",
         [](const std::filesystem::path& p) {
             // Binding is what creates the entry in the directory, and closing the descriptor does
             // not remove it.
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // The path in a socket address is a short fixed array, so the length is checked
             // before strcpy, with strict "less than" to leave room for the final zero.
             ASSERT_LT(p.string().size(), sizeof addr.sun_path);
             std::strcpy(addr.sun_path, p.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
         },
         "it is a socket, not a file", "it is a socket, not a file; left it in place"},
        {"link to a directory",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directory(p.parent_path() / "elsewhere");
             std::filesystem::create_directory_symlink(p.parent_path() / "elsewhere", p);
         },
         "it is a link to a directory, not a file", "it is a link to a directory, not a file; left it in place"},
        {"link to a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/full", p); },
         "it is a link to a character device, not a file",
         "it is a link to a character device, not a file; left it in place"},
        {"link that leads nowhere",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "absent", p); },
         "it is a link that leads nowhere, not a file", "it is a link that leads nowhere, not a file; left it in place"},
        {"link to an unreadable file",
         [](const std::filesystem::path& p) {
             writeFile(p.parent_path() / "target.json", "not json");
             std::filesystem::create_symlink(p.parent_path() / "target.json", p);
         },
         "not valid JSON", "could not be read (not valid JSON); left it in place"},
    };
}
}  // namespace

TEST(PreferencesDisk, NonRegularEntryAtTheFileNameIsLeftInPlaceAndTheStoreStartsEmpty) {
    for (const NonRegularEntry& c : nonRegularEntries()) {
        SCOPED_TRACE(c.what);
        // Creating this object also points the store at the new directory: no other call does so
        // here, yet the warning is expected to name dir.file().
        TempDataDirectory dir;
        c.make(dir.file());
        // symlink_status describes the entry itself. With status, a link would be reported as
        // whatever it leads to, and its replacement by a file could go unnoticed.
        const auto kind = std::filesystem::symlink_status(dir.file()).type();
        const auto before = namesIn(dir.path());
        EXPECT_EQ(loadWarnings(), "Preferences: could not read " + dir.file().string() + " (" + c.loadReason +
                                      "); left it in place and starting empty.\n");
        EXPECT_EQ(std::filesystem::symlink_status(dir.file()).type(), kind);
        EXPECT_EQ(namesIn(dir.path()), before);  // nothing moved aside, nothing removed
        {
            // Nor does a save replace it: it fails instead.
            Engine e;
            // The value is set before the capture begins, so the load's own warning is already out
            // and exactly one warning, the save's, is left to count.
            Preferences::setInt("k", 1);
            LogCapture log;
            EXPECT_FALSE(Preferences::save());
            ASSERT_EQ(log.warnings().size(), 1u);
            const std::string w = log.warnings()[0];
            EXPECT_EQ(w.rfind("Preferences: could not save " + dir.file().string() + " (", 0), 0u) << w;
            EXPECT_NE(w.find(c.saveReason + ")."), std::string::npos) << w;
            Preferences::setDataDirectory(dir.path());  // drop the value: the engine's final save would fail again
        }
        EXPECT_EQ(std::filesystem::symlink_status(dir.file()).type(), kind);
        EXPECT_EQ(namesIn(dir.path()), before);
        if (std::filesystem::exists(dir.path() / "target.json")) {
            EXPECT_EQ(readFile(dir.path() / "target.json"), "not json");
        }
    }
}

TEST(PreferencesDisk, EachUnreadableFileIsKeptUnderItsOwnNameUpToTheBound) {
    TempDataDirectory dir;
    // Not names the store gives: never counted or removed.
    const std::set<std::string> foreign{"preferences.json.corrupt", "preferences.json.corrupt-01",
                                        "preferences.json.corrupt-x", "other.json.corrupt-1"};
    for (const auto& name : foreign) writeFile(dir.path() / name, name);
    // Three runs more than the bound, so the oldest kept files have to be removed along the way.
    const int runs = static_cast<int>(PreferencesStore::keptCorruptFiles) + 3;
    for (int i = 1; i <= runs; ++i) {
        // Each round puts a new damaged file in place and loads it. The expected number equals the
        // round, which also shows that the foreign names, "-01" among them, do not influence the
        // count.
        writeFile(dir.file(), "bad " + std::to_string(i));
        const std::string aside = dir.file().string() + ".corrupt-" + std::to_string(i);
        EXPECT_EQ(loadWarnings(), "Preferences: could not read " + dir.file().string() +
                                      " (not valid JSON); moved it to " + aside + " and starting empty.\n");
    }
    std::set<std::string> expected = foreign;
    // The highest numbers survive. With a bound of 5, for example, there would be 8 runs and the
    // files 4 to 8 would remain.
    for (int i = runs - static_cast<int>(PreferencesStore::keptCorruptFiles) + 1; i <= runs; ++i) {
        const std::string name = "preferences.json.corrupt-" + std::to_string(i);
        expected.insert(name);
        EXPECT_EQ(readFile(dir.path() / name), "bad " + std::to_string(i));
    }
    EXPECT_EQ(namesIn(dir.path()), expected);
    for (const auto& name : foreign) EXPECT_EQ(readFile(dir.path() / name), name);
}

TEST(PreferencesDisk, NumberingContinuesAfterTheHighestPresentAndSkipsTakenNames) {
    TempDataDirectory dir;
    writeFile(dir.path() / "preferences.json.corrupt-41", "older");
    std::filesystem::create_directory(dir.path() / "preferences.json.corrupt-42");  // not ours: skipped, kept
    writeFile(dir.file(), "bad");
    // The highest file is 41 and a directory occupies 42, so 43 is next. The space after the
    // number keeps a longer number such as 430 from matching.
    EXPECT_NE(loadWarnings().find("moved it to " + dir.file().string() + ".corrupt-43 "), std::string::npos);
    EXPECT_EQ(readFile(dir.path() / "preferences.json.corrupt-41"), "older");
    EXPECT_EQ(readFile(dir.path() / "preferences.json.corrupt-43"), "bad");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "preferences.json.corrupt-42"));
}

TEST(PreferencesDisk, LoadRemovesOnlyTemporaryFilesOfWritersThatAreGone) {
    TempDataDirectory dir;
    // Two dead ids are needed because one names a leftover file and the other a directory, and
    // both have to exist side by side.
    const pid_t dead = deadPid();
    const pid_t deadToo = deadPid();
    RunningChild running;
    if (isRunning(dead) || isRunning(deadToo)) GTEST_SKIP() << "a child's process id was reused at once";
    const std::string tmp = "preferences.json.tmp-";
    const std::string deadName = tmp + std::to_string(dead);
    // The flag tells whether the load must remove the file. Names that qualify are the prefix
    // followed by a process id in plain decimal; a leading zero, a sign, a suffix or a missing
    // number makes the name foreign.
    const std::vector<std::pair<std::string, bool>> files{
        {deadName, true},
        // A running process by that number holds no save lock: its file is a leftover too (a reused number).
        {tmp + std::to_string(running.pid), true},
        {tmp + std::to_string(::getppid()), true},
        {tmp + std::to_string(::getpid()), true},
        {tmp + "0" + std::to_string(dead), false},    // not a name the store writes
        {deadName + ".bak", false},
        {tmp + "+" + std::to_string(dead), false},
        {tmp, false},
        {tmp + "99999999999", false},                 // beyond any process id
        {"other.json.tmp-" + std::to_string(dead), false},
        {"preferences.json.corrupt-1", false},
    };
    // The text is cut short, as a writer killed in the middle of its output would leave it.
    for (const auto& [name, removed] : files) writeFile(dir.path() / name, "{\"a\": 1");
    std::filesystem::create_directory(dir.path() / (tmp + std::to_string(deadToo)));  // not written by the store
    std::filesystem::create_symlink(dir.path() / "preferences.json.corrupt-1", dir.path() / (deadName + "-link"));
    writeFile(dir.file(), "{\"b\": 2}");
    {
        Engine e;
        LogCapture log;
        // Reading the value causes the load, which also clears the leftovers. The value must come
        // from the real file, not from one of the temporaries.
        EXPECT_EQ(Preferences::getInt("b"), 2);
        // Removing leftovers is ordinary housekeeping and gives no warning.
        EXPECT_TRUE(log.warnings().empty());
    }
    for (const auto& [name, removed] : files)
        EXPECT_EQ(std::filesystem::exists(dir.path() / name), !removed) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / (tmp + std::to_string(deadToo))));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / (deadName + "-link")));
    EXPECT_EQ(readFile(dir.file()), "{\"b\": 2}");
}

TEST(PreferencesDisk, WritersKilledDuringSavesLeaveACompleteFileAndNoLeftoversAfterTheNextLoad) {
    TempDataDirectory dir;
    {
        // A complete file exists before the first writer starts, so a kill at any moment must
        // still leave either this one or a later one.
        Engine e;
        Preferences::setInt("generation", 0);
        ASSERT_TRUE(Preferences::save());
    }
    // Kill writers at varied moments until one dies inside a save and leaves its temporary file.
    bool leftOne = false;
    // The wait before the kill runs from 2000 to 8300 microseconds in steps of 700 and then
    // repeats, so that kills land at different stages of a save. The loop ends at the first
    // leftover or after 60 tries.
    for (int kill = 0; kill < 60 && !leftOne; ++kill) {
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            Log::setFallbackEnabled(false);
            Engine e;
            // The loop has no exit, so the child ends only by the signal. It never returns into
            // the test, and none of its destructors delete the directory that the parent still
            // uses.
            for (int generation = 1;; ++generation) {
                // Enough keys that a good share of the time goes into writing the temporary file.
                for (int k = 0; k < 200; ++k) Preferences::setInt("key" + std::to_string(k), generation);
                Preferences::setInt("generation", generation);
                Preferences::save();
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 700 * (kill % 10)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // A second name beside preferences.json is the temporary that the killed writer could not
        // rename.
        leftOne = namesIn(dir.path()).size() > 1;
    }
    // Without a leftover the checks below would pass without having tested the cleanup, so that
    // outcome counts as a failure.
    ASSERT_TRUE(leftOne) << "no writer was killed inside a save";
    Engine e;
    LogCapture log;
    // The key was in the file from the start and in each later save, so finding it without a
    // warning shows that the kill did not leave half a file at the real name.
    EXPECT_TRUE(Preferences::hasKey("generation"));
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"preferences.json"});
}

TEST(PreferencesDisk, ALinkToARegularFileIsFollowedAndStaysALink) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& link, const std::filesystem::path& target)> make;
    };
    const std::vector<Case> cases{
        {"absolute link", [](auto& link, auto& target) { std::filesystem::create_symlink(target, link); }},
        {"relative link",
         [](auto& link, auto&) { std::filesystem::create_symlink("../elsewhere/kept.json", link); }},
        {"link to a link",
         [](auto& link, auto& target) {
             // The middle link is placed in the data directory, and the outer one names it
             // relative to that directory, so resolving takes two steps.
             std::filesystem::create_symlink(target, link.parent_path() / "middle");
             std::filesystem::create_symlink("middle", link);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDirectory root;
        const std::filesystem::path data = root.path() / "data", elsewhere = root.path() / "elsewhere";
        std::filesystem::create_directory(data);
        std::filesystem::create_directory(elsewhere);
        const std::filesystem::path link = data / Preferences::fileName, target = elsewhere / "kept.json";
        writeFile(target, R"({"a": 1})");
        c.make(link, target);
        // The link's text and the directory's names are recorded after the links are made, which
        // brings "middle" into the comparison.
        const auto linkText = std::filesystem::read_symlink(link);
        const auto dataNames = namesIn(data);
        Preferences::setDataDirectory(data);
        {
            Engine e;
            LogCapture log;
            // The value exists only in the target, so reading 1 shows that the load followed the
            // link.
            EXPECT_EQ(Preferences::getInt("a"), 1);
            Preferences::setInt("b", 2);
            EXPECT_TRUE(Preferences::save());
            EXPECT_TRUE(log.warnings().empty());
        }
        EXPECT_EQ(std::filesystem::read_symlink(link), linkText);
        // Both the loaded key and the new one are in the target, which shows that the save wrote
        // through the link and kept what was there.
        EXPECT_EQ(readFile(target), "{\n  \"a\": 1,\n  \"b\": 2\n}\n");
        EXPECT_EQ(namesIn(data), dataNames);
        EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"kept.json"});  // saved beside it, nothing left over
    }
}

TEST(PreferencesDisk, ASaveKeepsTheFilesModeAndOwnerAndANewFileGetsTheUsualMode) {
    // Describes a file as it is before the save and the mode and owner it must have afterwards.
    // For a new file, the owner is the user running the test.
    struct Case {
        const char* what;
        mode_t existing;  // 0: no file before
        uid_t owner;
        mode_t expected;
    };
    const uid_t us = ::geteuid();
    std::vector<Case> cases{
        {"a 0600 file", 0600, us, 0600},
        {"a 0640 file", 0640, us, 0640},
        {"a new file", 0, us, 0644},
    };
    // Only root can give a file to another user, so this row is added for root alone.
    if (us == 0) cases.push_back({"another user's 0600 file", 0600, 65534, 0600});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDirectory dir;
        if (c.existing) {
            writeFile(dir.file(), R"({"a": 1})");
            ASSERT_EQ(::chmod(dir.file().c_str(), c.existing), 0);
            if (c.owner != us) {
                ASSERT_EQ(::chown(dir.file().c_str(), c.owner, c.owner), 0);
            }
        }
        // The mask is fixed so that a new file's mode is predictable: 0666 without the bits of 022
        // gives 0644. It applies to the whole process and is put back once the engine has ended.
        const mode_t previous = ::umask(022);
        {
            Engine e;
            Preferences::setInt("b", 2);
            EXPECT_TRUE(Preferences::save());
        }
        ::umask(previous);
        struct stat st {};
        ASSERT_EQ(::stat(dir.file().c_str(), &st), 0);
        // The mode field also holds the file's type, so it is masked down to the permission bits.
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(readFile(dir.file()), c.existing ? "{\n  \"a\": 1,\n  \"b\": 2\n}\n" : "{\n  \"b\": 2\n}\n");
    }
}

TEST(PreferencesDisk, ADataDirectoryMovedDuringASaveReceivesTheWholeSave) {
    TempDataDirectory root;
    const std::filesystem::path data = root.path() / "data", moved = root.path() / "moved";
    std::filesystem::create_directory(data);
    writeFile(data / Preferences::fileName, R"({"a": 1})");
    Preferences::setDataDirectory(data);
    Engine e;
    // Setting a value loads the existing file first, so "a" is in memory before the directory
    // moves.
    Preferences::setInt("b", 2);
    // Another folder with a file of its own takes the name between the temporary's creation and the rename.
    Engine::current().service<PreferencesStore>().setBeforeRenameForTesting([&] {
        // From here on the old path names a different directory with a file of the same name. A
        // save that used the path again would overwrite that file or fail to find its temporary.
        std::filesystem::rename(data, moved);
        std::filesystem::create_directory(data);
        writeFile(data / Preferences::fileName, R"({"other": 1})");
        return true;
    });
    LogCapture log;
    EXPECT_TRUE(Preferences::save());
    EXPECT_TRUE(log.warnings().empty());
    // The directory that was opened at the start of the save has the complete result, although its
    // name changed in between.
    EXPECT_EQ(readFile(moved / Preferences::fileName), "{\n  \"a\": 1,\n  \"b\": 2\n}\n");
    EXPECT_EQ(namesIn(moved), std::set<std::string>{Preferences::fileName});
    EXPECT_EQ(readFile(data / Preferences::fileName), R"({"other": 1})");
    EXPECT_EQ(namesIn(data), std::set<std::string>{Preferences::fileName});
    // The hook is removed because another save, such as the engine's final one, would otherwise
    // run the move a second time.
    Engine::current().service<PreferencesStore>().setBeforeRenameForTesting(nullptr);
}

TEST(PreferencesDisk, ADataDirectoryThatIsALinkLeadingNowhereIsNamedAsSuch) {
    TempDataDirectory root;
    const std::filesystem::path link = root.path() / "link";
    std::filesystem::create_directory_symlink(root.path() / "absent", link);
    // The data directory is the link itself in the first round and a folder beneath it in the
    // second. The warning must name the link in both, since that is the part of the path that
    // leads nowhere.
    for (const std::filesystem::path& data : {link, link / "sub"}) {
        SCOPED_TRACE(data);
        Preferences::setDataDirectory(data);
        Engine e;
        Preferences::setInt("k", 1);
        LogCapture log;
        EXPECT_FALSE(Preferences::save());
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"Preferences: could not save " +
                                                           (data / Preferences::fileName).string() + " (" +
                                                           link.string() + " is a link to a folder that does not exist)."});
        Preferences::setDataDirectory(data);  // drop the value: the engine's final save would fail again
    }
    // Creating missing folders through the link would have made "absent", which would show up
    // here.
    EXPECT_EQ(namesIn(root.path()), std::set<std::string>{"link"});  // nothing made where it leads
}

TEST(PreferencesDisk, AFileThatMayNotBeOpenedIsLeftInPlaceAndTheSaveFails) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as a user who may not read the file";
    TempDataDirectory root;
    // The child gives up root and needs the execute right on this folder to reach the data
    // directory inside it.
    std::filesystem::permissions(root.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
    const std::filesystem::path data = root.path() / "data", file = data / Preferences::fileName;
    std::filesystem::create_directory(data);
    // The child's user owns the directory and could replace a file in it by renaming. The failed
    // save must therefore come from the store's refusal to overwrite what it could not read, not
    // from directory permissions.
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    writeFile(file, R"({"a": 1})");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    // Giving up root for all three user ids cannot be undone, so it happens in a child and the
    // test process keeps its rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group ids are changed first, because after the user ids have changed the process may
        // no longer change its groups. Status 100 is distinct from the sums of failure bits below,
        // which reach at most 7.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(100);
        Log::setFallbackEnabled(false);
        Preferences::setDataDirectory(data);
        // The child reports through its exit status, one bit per check: 1 if the value was loaded,
        // 2 if the save succeeded, 4 if the warnings differ. A status of 6 would mean the last
        // two. Leaving through _exit also keeps the child from deleting the parent's folder.
        int failed = 0;
        {
            // The capture starts before the engine here because the load's warning is wanted too;
            // the list must hold that one first and the save's second.
            LogCapture log;
            Engine e;
            if (Preferences::hasKey("a")) failed |= 1;
            Preferences::setInt("b", 2);
            if (Preferences::save()) failed |= 2;
            const std::vector<std::string> expected{
                "Preferences: could not read " + file.string() +
                    " (cannot open: Permission denied); left it in place and starting empty.",
                "Preferences: could not save " + file.string() + " (" + file.string() +
                    " could not be read (cannot open: Permission denied); left it in place)."};
            if (log.warnings() != expected) failed |= 4;
            Preferences::setDataDirectory(data);  // no final save
        }
        ::_exit(failed);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended normally, not by a signal, so this is
    // settled first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent, still root, can read the file and confirm that its contents survived the refused
    // save.
    EXPECT_EQ(readFile(file), R"({"a": 1})");
    EXPECT_EQ(namesIn(data), std::set<std::string>{Preferences::fileName});
}
