#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

using namespace platform;
namespace fs = std::filesystem;

// Links of another user in a sticky folder everyone may write to (as /tmp), wherever they sit in a chain: a write
// through one must not reach the file it leads to, unless that user owns the folder, as the kernel rules for
// opening through links.

namespace {
constexpr uid_t kOther = 65534;

/// Makes `link` lead to `target` as the user `owner`: a child that becomes that user plants it.
void linkAs(uid_t owner, const fs::path& target, const fs::path& link) {
    if (owner == ::geteuid()) {
        fs::create_symlink(target, link);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(owner, owner, owner) != 0 || ::setresuid(owner, owner, owner) != 0) ::_exit(100);
        ::_exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "could not plant " << link;
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, owner);
}

struct Case {
    const char* what;
    bool folderOurs;  // the shared folder's owner: us, or the other user
    bool linkOurs;    // the owner of the link in it
    bool laterHop;    // the name is our own link (outside the shared folder) to that link
    bool followed;
};

const Case kCases[] = {
    {"another user's link in our shared folder", true, false, false, false},
    {"another user's link in our shared folder, at the second link", true, false, true, false},
    {"our own link in our shared folder", true, true, false, true},
    {"our own link in our shared folder, at the second link", true, true, true, true},
    {"our own link in another user's shared folder", false, true, false, true},
    {"our own link in another user's shared folder, at the second link", false, true, true, true},
    {"the folder owner's link", false, false, false, true},
    {"the folder owner's link, at the second link", false, false, true, true},
};

constexpr const char* kOld = "{\"a\": 1}";

/// A fresh layout for one case: `victim` holds kOld; the name to write leads to it as the case says.
struct Layout {
    TempDataDirectory root;
    fs::path victim, name;
    Layout(const Case& c, const std::string& fileName) {
        fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path shared = root.path() / "shared";
        fs::create_directory(shared);
        if (!c.folderOurs && ::chown(shared.c_str(), kOther, kOther) != 0) ADD_FAILURE() << "chown failed";
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        victim = root.path() / "victim.json";
        writeFile(victim, kOld);
        const fs::path planted = shared / (c.laterHop ? "planted" : fileName);
        linkAs(c.linkOurs ? ::geteuid() : kOther, victim, planted);
        if (c.laterHop) {
            fs::create_directory(root.path() / "mine");
            name = root.path() / "mine" / fileName;
            fs::create_symlink(planted, name);
        } else {
            name = planted;
        }
    }
};
}  // namespace

class SharedFolderLink : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant links as another user";
    }
};

TEST_F(SharedFolderLink, APictureIsWrittenThroughALinkOnlyWhereTheKernelWouldFollowIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Layout layout(c, "out.svg");
        AtomicFile::Error error;
        const bool written = AtomicFile(layout.name).write("<svg/>\n", 0666, error);
        EXPECT_EQ(written, c.followed) << error.text();
        EXPECT_EQ(readFile(layout.victim), c.followed ? "<svg/>\n" : kOld);
        if (!c.followed) {
            EXPECT_EQ(error.text(), "it is a link of another user in a shared folder, not a file");
        }
    }
}

TEST_F(SharedFolderLink, ThePreferencesFileIsSavedThroughALinkOnlyWhereTheKernelWouldFollowIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Layout layout(c, Preferences::fileName);
        Preferences::setDataDirectory(layout.name.parent_path());
        {
            Engine e;
            LogCapture log;
            EXPECT_EQ(Preferences::getInt("a"), c.followed ? 1 : 0);
            Preferences::setInt("b", 2);
            EXPECT_EQ(Preferences::save(), c.followed);
            const std::string refused = "it is a link of another user in a shared folder, not a file";
            std::vector<std::string> expected;
            if (!c.followed)
                expected = {"Preferences: could not read " + layout.name.string() + " (" + refused +
                                "); left it in place and starting empty.",
                            "Preferences: could not save " + layout.name.string() + " (" + refused +
                                "; left it in place)."};
            EXPECT_EQ(log.warnings(), expected);
            Preferences::setDataDirectory(layout.name.parent_path());  // no final save
        }
        EXPECT_EQ(readFile(layout.victim), c.followed ? "{\n  \"a\": 1,\n  \"b\": 2\n}\n" : kOld);
        EXPECT_TRUE(fs::is_symlink(layout.name));
    }
}
