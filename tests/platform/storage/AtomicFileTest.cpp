/*
 * Tests the file writer beneath the stores: how it names temporaries, how far it follows links,
 * and what it does when the path changes while it works. Tests construct an AtomicFile for a path,
 * may look at its kind, then call write and compare the error text and the files left behind.
 * Several of them alter the directory between two of those steps, either directly or through the
 * hook that runs before the rename.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

using platform::AtomicFile;
namespace fs = std::filesystem;

namespace {
// Collects bytes until read gives end of file or an error. A non-blocking descriptor with nothing
// to read therefore returns at once, while a blocking pipe is waited on until its last writing end
// is closed.
std::string readAvailable(int fd) {
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    return got;
}
}  // namespace

TEST(AtomicFile, TemporaryNamesFitAFileNameAndAreCutOnlyBetweenCharacters) {
    const std::string threeBytes = "\xE6\x97\xA5";
    // Up to 240 bytes of the name are kept. With 238 letters and two three-byte characters, the
    // first character would end at byte 241, so the cut falls back to 238. With 237 letters the
    // character ends exactly at 240 and stays, and only the "x" is lost.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"preferences.json", "preferences.json.tmp-"},
        {std::string(240, 'p'), std::string(240, 'p') + ".tmp-"},
        {std::string(241, 'p'), std::string(240, 'p') + ".tmp-"},
        {std::string(238, 'p') + threeBytes + threeBytes, std::string(238, 'p') + ".tmp-"},
        {std::string(237, 'p') + threeBytes + "x", std::string(237, 'p') + threeBytes + ".tmp-"},
    };
    for (const auto& [name, prefix] : cases) {
        EXPECT_EQ(AtomicFile::temporaryPrefix(name), prefix) << name.size();
        // The prefix is at most 245 bytes long, so the longest number appended to it must still
        // fit within the system's limit.
        EXPECT_LE(prefix.size() + AtomicFile::kMaxTemporaryDigits, static_cast<std::size_t>(NAME_MAX));
    }
}

TEST(AtomicFile, AChainOfLinksIsFollowedUpToTheBoundAndALoopIsRefused) {
    platform::TempDataDirectory dir;
    writeFile(dir.path() / "end", "old");
    // chain-N leads to chain-(N-1) ... chain-1 leads to the file: N links in a row.
    for (int i = 1; i <= AtomicFile::kMaxLinks + 1; ++i)
        fs::create_symlink(i == 1 ? "end" : "chain-" + std::to_string(i - 1), dir.path() / ("chain-" + std::to_string(i)));
    // The two links lead to each other, so following them never ends and only the bound on links
    // stops it.
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    // Folders on the way count too: "down" leads back to the folder it is in.
    fs::create_directory_symlink(".", dir.path() / "down");
    // Holds kMaxLinks folder links in a row: the first "down" and one more for each pass of the
    // loop. Adding "/end" stays at the bound, while adding "/chain-1" takes one link more and must
    // be refused.
    std::string deep = "down";
    for (int i = 1; i < AtomicFile::kMaxLinks; ++i) deep += "/down";
    const std::string loop = "it is a loop of links (more than " + std::to_string(AtomicFile::kMaxLinks) +
                             " in a row), not a file";
    // The second string is the expected refusal; an empty one means that the write must succeed.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"chain-" + std::to_string(AtomicFile::kMaxLinks), ""},
        {deep + "/end", ""},
        {"chain-" + std::to_string(AtomicFile::kMaxLinks + 1), loop},
        {deep + "/chain-1", loop},
        {"loop-a", loop},
    };
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name.substr(0, 40));
        AtomicFile::Error error;
        EXPECT_EQ(AtomicFile(dir.path() / name).write("new", 0644, error), refusal.empty());
        EXPECT_EQ(error.text(), refusal);
        EXPECT_EQ(readFile(dir.path() / "end"), refusal.empty() ? "new" : "old");
        // Restores the old text, so that the next case can again tell a write from a refusal.
        writeFile(dir.path() / "end", "old");
    }
}

TEST(AtomicFile, AFolderMovedBeforeTheRenameTakesTheWholeWriteWithIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> putInItsPlace;
    };
    const std::vector<Case> cases{
        {"another folder", [](const fs::path& folder, const fs::path&) { fs::create_directory(folder); }},
        {"a link to another folder",
         [](const fs::path& folder, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TempDataDirectory root;
        const fs::path folder = root.path() / "pictures", moved = root.path() / "moved",
                       elsewhere = root.path() / "elsewhere";
        fs::create_directory(folder);
        fs::create_directory(elsewhere);
        writeFile(folder / "out.svg", "old");
        AtomicFile file(folder / "out.svg");
        // The hook runs when the temporary exists but has not been renamed yet. If the rename
        // looked the folder up by path again, it would search the replacement; to end in "moved",
        // both steps must refer to the folder that was opened first.
        file.setBeforeRename([&] {
            fs::rename(folder, moved);
            c.putInItsPlace(folder, elsewhere);
            // Returning true lets the write carry on to its rename.
            return true;
        });
        AtomicFile::Error error;
        EXPECT_TRUE(file.write("new", 0666, error)) << error.text();
        EXPECT_EQ(readFile(moved / "out.svg"), "new");
        EXPECT_EQ(namesIn(moved), std::set<std::string>{"out.svg"});
        // In the link case this path leads to elsewhere, so both checks then look at the same
        // folder.
        EXPECT_TRUE(namesIn(folder).empty());
        EXPECT_TRUE(namesIn(elsewhere).empty());
    }
}

TEST(AtomicFile, APipeReplacedAfterItWasExaminedIsNotWritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& name, const fs::path& other)> replace;
    };
    const std::vector<Case> cases{
        {"by a link to another pipe",
         [](const fs::path& name, const fs::path& other) {
             fs::remove(name);
             fs::create_symlink(other, name);
         }},
        {"by another pipe", [](const fs::path& name, const fs::path& other) { fs::rename(other, name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TempDataDirectory dir;
        const fs::path name = dir.path() / "out.svg", other = dir.path() / "other";
        // Both entries are pipes, so a check of the type alone could not notice the exchange.
        ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
        ASSERT_EQ(::mkfifo(other.c_str(), 0644), 0);
        // Someone reads the other pipe, so that opening it would not wait.
        const int reader = ::open(other.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        AtomicFile file(name);
        // Once the kind is known the name has been examined, and the replacement below falls
        // between that and the write.
        ASSERT_EQ(file.kind(), AtomicFile::Kind::Stream);
        c.replace(name, other);
        AtomicFile::Error error;
        EXPECT_FALSE(file.write("picture", 0666, error));
        EXPECT_EQ(error.text(), "it was replaced after it was examined");
        // The reader does not block, so an empty result means that no byte reached the other pipe.
        EXPECT_EQ(readAvailable(reader), "");
        ::close(reader);
    }
}

TEST(AtomicFile, APipeNamedByOneOfOurDescriptorsIsWrittenAsAStream) {
    // As a shell's process substitution names it: /dev/fd/N, which the kernel alone can follow.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    AtomicFile file("/dev/fd/" + std::to_string(fds[1]));
    EXPECT_EQ(file.kind(), AtomicFile::Kind::Stream);
    AtomicFile::Error error;
    EXPECT_TRUE(file.write("picture", 0666, error)) << error.text();
    ::close(fds[1]);
    // The test's own writing end is closed before this read, and the writer must have closed
    // whatever it opened; otherwise the read would wait for an end of file that never comes.
    EXPECT_EQ(readAvailable(fds[0]), "picture");
    ::close(fds[0]);
}
