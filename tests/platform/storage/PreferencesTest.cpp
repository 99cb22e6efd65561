/*
 * Checks how preferences are stored in, reloaded from and kept out of a JSON file, and how the
 * directory for that file is chosen. A test that needs a reload uses two engines in turn: the
 * first ends with its inner scope, so what the second returns has to come from disk. Log output is
 * captured where the exact warnings matter. Environment variables, the chosen data directory and
 * the simulated save failure are state that outlives a statement, so tests put them back before
 * they end, or change them in a forked child.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

using namespace platform;

namespace {
// Counts the direct entries of a directory, whatever their kind, without descending. It throws if
// the directory does not exist.
int filesIn(const std::filesystem::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Sets or unsets one environment variable for a scope and puts the earlier state back at the end.
// A null value unsets the variable, while "" leaves it set but empty, a difference the directory
// tests depend on.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        // Copied into a string before the change, because setenv may invalidate the pointer getenv
        // returned. An empty optional records that the variable was not set, so the destructor
        // unsets it again.
        if (const char* v = ::getenv(name.c_str())) old = v;
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};
}  // namespace

TEST(Preferences, AwkwardStringsRoundTripThroughTheFile) {
    // The control string is given its length, 11, so that it does not stop at the embedded NUL;
    // the eleventh character is the literal's own terminator, so the value also ends in a NUL. The
    // non-ASCII literal is split before "e" because a hex escape would otherwise take that letter
    // as another digit.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"quotes", "say \"hi\" 'there'"},
        {"backslashes", "C:\\path\\ \\\\n \\u0041"},
        {"newlines", "line1\nline2\r\n\ttab"},
        {"control", std::string("nul\0byte\x01\x1f", 11)},
        {"non-ASCII", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
        {"empty", ""},
        {"json", "{\"ids\":[\"dash\",\"kick\"]}"},
        {"key with \"quote\" and \xC3\xA9", "v"},
        {"", "empty key"},
    };
    TempDataDirectory dir;
    {
        Engine e;
        for (auto& [key, value] : cases) Preferences::setString(key, value);
        ASSERT_TRUE(Preferences::save());
    }
    // With exceptions turned off, parse returns a discarded value for malformed text, so a bad
    // file shows up as a failed expectation and not as a throw.
    EXPECT_FALSE(nlohmann::json::parse(readFile(dir.file()), nullptr, false).is_discarded());
    Engine e;
    for (auto& [key, value] : cases) {
        EXPECT_TRUE(Preferences::hasKey(key)) << key;
        EXPECT_EQ(Preferences::getString(key, "missing"), value) << key;
    }
}

TEST(Preferences, KindsAreKeptAcrossReload) {
    TempDataDirectory dir;
    {
        Engine e;
        Preferences::setInt("QualityLevel", 3);
        Preferences::setInt("min", std::numeric_limits<int>::min());
        // 0.1 has no exact binary form, and the value is later compared with ==, so the number
        // written must have enough digits to give back the same float.
        Preferences::setFloat("volume", 0.1f);
        // A whole float must still be a float after the reload. If it came back as an integer,
        // getFloat would return its default, 0, and not 2.
        Preferences::setFloat("whole", 2.0f);
        Preferences::setString("digits", "7");
        ASSERT_TRUE(Preferences::save());
    }
    Engine e;
    EXPECT_EQ(Preferences::getInt("QualityLevel"), 3);
    EXPECT_EQ(Preferences::getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::getFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::getFloat("whole"), 2.0f);
    EXPECT_EQ(Preferences::getString("digits"), "7");
    // A key of another kind reads as the default, like an absent one.
    EXPECT_EQ(Preferences::getInt("whole", -1), -1);
    // Kinds are not converted, even where it would lose nothing: the stored int 3 gives the
    // default -1.0f here, not 3.0f.
    EXPECT_EQ(Preferences::getFloat("QualityLevel", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::getInt("digits", -1), -1);
    EXPECT_EQ(Preferences::getString("QualityLevel"), "");
    EXPECT_EQ(Preferences::getInt("absent"), 0);
    Preferences::setInt("digits", 8);  // a new kind replaces the old value
    EXPECT_EQ(Preferences::getInt("digits"), 8);
    EXPECT_EQ(Preferences::getString("digits", "none"), "none");
}

TEST(Preferences, EngineEndSavesUnsavedChanges) {
    TempDataDirectory dir;
    {
        Engine e;
        // There is no explicit save here; the end of the engine's scope has to write the value.
        Preferences::setString("PLAYER_SKILLS", "{\"ids\":[\"dash\"]}");
    }
    Engine e;
    EXPECT_EQ(Preferences::getString("PLAYER_SKILLS"), "{\"ids\":[\"dash\"]}");
}

TEST(Preferences, UnreadableFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    // Some of these are valid JSON that the store still refuses: a top-level array, a boolean,
    // 4294967296 (2 to the power 32, too big for a 32-bit int) and 1e300 (beyond the float maximum
    // of about 3.4e38). One such value makes the whole file count as unreadable.
    const std::vector<std::string> badFiles{
        "{\"a\": 1, \"b\": \"trunc",  // truncated
        "not json at all",
        "",
        "[1, 2]",
        "{\"a\": true}",
        "{\"a\": 4294967296}",
        "{\"a\": 1e300}",
        "\xFF\xFE{}",
    };
    for (const std::string& bad : badFiles) {
        SCOPED_TRACE(bad);
        TempDataDirectory dir;
        writeFile(dir.file(), bad);
        {
            Engine e;
            LogCapture log;
            // This first access triggers the load. The capture starts after the engine is built,
            // so the warning would be missed if the file were read any earlier.
            EXPECT_FALSE(Preferences::hasKey("a"));
            ASSERT_EQ(log.warnings().size(), 1u);
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // leaves the reason in the brackets open.
            EXPECT_EQ(log.warnings()[0].rfind("Preferences: could not read " + dir.file().string() + " (", 0), 0u);
            std::filesystem::path aside = dir.file();
            // += extends the file name itself, whereas /= would add a path component.
            aside += ".corrupt-1";
            EXPECT_EQ(readFile(aside), bad);
            EXPECT_FALSE(std::filesystem::exists(dir.file()));
            Preferences::setInt("a", 5);
            EXPECT_TRUE(Preferences::save());
        }
        Engine e;
        LogCapture log;
        EXPECT_EQ(Preferences::getInt("a"), 5);
        EXPECT_TRUE(log.warnings().empty());
    }
}

TEST(Preferences, FailureBeforeRenameLeavesThePreviousFileIntact) {
    TempDataDirectory dir;
    {
        Engine e;
        Preferences::setInt("QualityLevel", 1);
        ASSERT_TRUE(Preferences::save());
        const std::string before = readFile(dir.file());

        Preferences::setFailBeforeRenameForTesting(true);
        Preferences::setInt("QualityLevel", 2);
        LogCapture log;
        EXPECT_FALSE(Preferences::save());
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"Preferences: could not save " + dir.file().string() +
                                                           " (simulated failure before rename)."});
        EXPECT_EQ(readFile(dir.file()), before);
        // The one entry is the preferences file from the first save.
        EXPECT_EQ(filesIn(dir.path()), 1);  // no temporary file left behind
        Preferences::setFailBeforeRenameForTesting(false);
        Preferences::setDataDirectory(dir.path());  // drop the unsaved value: the engine's final save would write it
    }
    Engine e;
    // Reading 1 shows that neither the failed save nor the end of the engine put the 2 on disk.
    EXPECT_EQ(Preferences::getInt("QualityLevel"), 1);
}

TEST(Preferences, SaveIntoAnUnusableDirectoryFailsWithAWarning) {
    TempDataDirectory dir;
    writeFile(dir.path() / "plain-file", "x");
    Engine e;
    // A path below a regular file cannot be created by any user, so the save also fails when the
    // tests run as root, which a permission-based setup would not ensure.
    Preferences::setDataDirectory(dir.path() / "plain-file" / "sub");
    Preferences::setInt("k", 1);
    LogCapture log;
    EXPECT_FALSE(Preferences::save());
    EXPECT_EQ(log.warnings().size(), 1u);
    // Changing the directory drops the unsaved "k", so the engine has nothing left to write when
    // it ends.
    Preferences::setDataDirectory(dir.path());
}

TEST(Preferences, HasKeyDeleteKeyAndDeleteAll) {
    TempDataDirectory dir;
    {
        Engine e;
        Preferences::setInt("a", 1);
        Preferences::setString("b", "two");
        Preferences::setFloat("c", 3.5f);
        EXPECT_TRUE(Preferences::hasKey("a"));
        Preferences::deleteKey("a");
        // Deleting a key that was never stored is allowed and has no effect on the others.
        Preferences::deleteKey("never");
        EXPECT_FALSE(Preferences::hasKey("a"));
        EXPECT_EQ(Preferences::getInt("a", 9), 9);
        ASSERT_TRUE(Preferences::save());
    }
    {
        Engine e;
        EXPECT_FALSE(Preferences::hasKey("a"));
        EXPECT_TRUE(Preferences::hasKey("b"));
        // Not followed by a save, so the last engine finds the keys gone only if the deletion is
        // written when this one ends.
        Preferences::deleteAll();
        EXPECT_FALSE(Preferences::hasKey("b"));
        EXPECT_FALSE(Preferences::hasKey("c"));
    }
    Engine e;
    EXPECT_FALSE(Preferences::hasKey("b"));
    EXPECT_FALSE(Preferences::hasKey("c"));
}

TEST(Preferences, NonFiniteFloatIsRefused) {
    TempDataDirectory dir;
    Engine e;
    Preferences::setFloat("f", 1.5f);
    LogCapture log;
    // JSON has no number for infinity. The refused call must leave the earlier 1.5 in place, not
    // remove the key.
    Preferences::setFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Preferences: the float for key \"f\" is not finite; not stored."});
    EXPECT_EQ(Preferences::getFloat("f"), 1.5f);
}

TEST(Preferences, DataDirectoryChoice) {
    // These guards come first so that the plain setenv calls further down are undone too when the
    // test ends.
    ScopedEnv melee("MELEE_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/home/player/.local/share/melee-game"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is passed over, and the choice falls through to HOME.
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/home/player/.local/share/melee-game"));
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/xdg/melee-game"));
    ::setenv("MELEE_DATA_DIR", "/data", 1);
    // MELEE_DATA_DIR is used as it stands, without the "melee-game" folder that is added to the
    // other two.
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/data"));
    Preferences::setDataDirectory("/chosen");
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/chosen"));
    // An empty path cancels the explicit choice, so the environment decides again.
    Preferences::setDataDirectory({});
    EXPECT_EQ(Preferences::dataDirectory(), std::filesystem::path("/data"));
}

TEST(Preferences, EmptyVariablesCountAsUnsetAndTheHomeComesFromTheUserDatabaseWhenHomeIsNotUsable) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // Built before any other lookup, because getpwuid returns static storage that a later call may
    // overwrite.
    const std::filesystem::path fromDatabase = std::filesystem::path(user->pw_dir) / ".local" / "share" / "melee-game";
    // One environment and the directory it must lead to; a null pointer means unset, "" means set
    // but empty.
    struct Case {
        const char* melee;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases{
        {"", "", "", fromDatabase},
        {nullptr, nullptr, nullptr, fromDatabase},
        {"", nullptr, "relative/home", fromDatabase},  // a relative home would put the data in the current directory
        {"", "", "/home/player", "/home/player/.local/share/melee-game"},
        {"", "/xdg", "", "/xdg/melee-game"},
        {"", "relative", "", fromDatabase},
        {"/data", "", "", "/data"},
    };
    for (const Case& c : cases) {
        // Null is replaced by a word because a string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.melee ? c.melee : "(unset)") + " " + (c.xdg ? c.xdg : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        ScopedEnv melee("MELEE_DATA_DIR", c.melee);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Preferences::dataDirectory(), c.expected);
    }
}

TEST(Preferences, WithNoHomeKnownTheStoreKeepsItsValuesInMemoryAndWritesNothing) {
    // Needs a user the database does not know: only root can become one.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as a user with no entry in the user database";
    uid_t stranger = 54321;
    while (::getpwuid(stranger)) ++stranger;
    TempDataDirectory cwd;
    // Open to everyone, so that the empty directory at the end shows nothing was written, not
    // merely that the other user lacked permission.
    std::filesystem::permissions(cwd.path(), std::filesystem::perms::all);
    // A root process that calls setuid cannot change back, so the switch happens in a child.
    // Expectations failing there would not reach the parent's results, so the child reports
    // through its exit status, and _exit skips the destructors of objects it inherited, such as
    // cwd.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // One bit for each check: status 5, for example, means the value read back was wrong (1)
        // and the warnings differed (4). Status 100 means the setup itself failed.
        int failed = 0;
        // The directory is entered while still root, so this does not depend on what the new user
        // may traverse.
        if (::chdir(cwd.path().c_str()) != 0 || ::setuid(stranger) != 0) ::_exit(100);
        ::unsetenv("MELEE_DATA_DIR");
        ::setenv("XDG_DATA_HOME", "", 1);
        ::unsetenv("HOME");
        Preferences::setDataDirectory({});
        Log::setFallbackEnabled(false);
        {
            LogCapture log;
            Engine e;
            Preferences::setInt("k", 7);
            if (Preferences::getInt("k") != 7) failed |= 1;
            if (Preferences::save()) failed |= 2;
            const std::vector<std::string> expected{
                "Preferences: no data directory is known (MELEE_DATA_DIR, XDG_DATA_HOME and HOME are unset or "
                "empty, and the user database gives no home directory); keeping preferences in memory only.",
                "Preferences: could not save the preferences (no data directory is known)."};
            // Compares the full list in order, so the message about keeping values in memory must
            // appear once, although several calls needed the store.
            if (log.warnings() != expected) failed |= 4;
        }
        ::_exit(failed);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only after a normal exit, so a child killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(filesIn(cwd.path()), 0);  // nothing written into the current directory
}
