/*
 * Saves one small picture to many kinds of path and checks the result, the reason text and the
 * folder's exact contents. The usual sequence is to plant entries in a TempFolder, call save,
 * compare the file with str(), and then compare names() to catch a leftover temporary or a
 * vanished entry. Regular files are expected to be replaced through a temporary, while pipes,
 * devices and standard output are written in place. Some cases need root and skip themselves
 * without it.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/render/SvgWriter.h"
#include "support/FileText.h"

using namespace platform;
namespace fs = std::filesystem;

// What is at a picture's name, or beside it, and is not a plain file the writer made.

namespace {
// The contents are fixed, so str() on the same object gives the exact bytes that a successful save
// must leave behind.
SvgWriter picture() {
    SvgWriter svg(0, 0, 10, 5, 10);
    svg.line({0, 0}, {10, 5}, Color::red, 2);
    svg.text({1, 4}, "picture", Color::black);
    return svg;
}

// A folder of its own for each test, deleted with its contents at the end. Since nothing else
// writes there, names() can be compared as a whole set.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "svg-target-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the path can be taken
        // from it only after the call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::set<std::string> names() const { return namesIn(path); }
};

/// Points a standard descriptor somewhere else for the object's lifetime.
struct Redirect {
    // The duplicate in saved keeps the original destination open while fd points elsewhere, and
    // the destructor puts it back. The object does not own the descriptor passed as "to"; the
    // caller closes that one.
    int fd, saved;
    Redirect(int target, int to) : fd(target), saved(::dup(target)) {
        // Text still in stdio's buffer belongs to the old destination, so it has to leave before
        // the descriptor is switched.
        std::fflush(stdout);
        ::dup2(to, fd);
    }
    ~Redirect() {
        // Text printed during the redirection must be flushed while the descriptor still points
        // there, or it would come out at the restored destination.
        std::fflush(stdout);
        ::dup2(saved, fd);
        ::close(saved);
    }
};
}  // namespace

TEST(SvgWriterFile, EntriesPlantedAtTemporaryNamesAreNeitherWrittenThroughNorRemoved) {
    TempFolder dir;
    const SvgWriter svg = picture();
    writeFile(dir.path / "victim", "precious");
    const std::string ownNumber = std::to_string(::getpid());
    // A link at the name a fixed suffix would give, at the name our process id gives, and a folder.
    fs::create_symlink(dir.path / "victim", dir.path / "a.svg.tmp");
    fs::create_symlink(dir.path / "victim", dir.path / ("b.svg.tmp-" + ownNumber));
    fs::create_directory(dir.path / "c.svg.tmp");
    fs::create_directory(dir.path / ("d.svg.tmp-" + ownNumber));
    // Recorded before the saves, so that the final comparison shows both a planted entry that
    // vanished and a temporary that stayed.
    const auto planted = dir.names();
    for (const char* name : {"a.svg", "b.svg", "c.svg", "d.svg"}) {
        SCOPED_TRACE(name);
        std::string reason;
        EXPECT_TRUE(svg.save((dir.path / name).string(), reason)) << reason;
        EXPECT_EQ(readFile(dir.path / name), svg.str());
    }
    // A save that opened one of the planted links for writing would have put the picture's text
    // here.
    EXPECT_EQ(readFile(dir.path / "victim"), "precious");
    auto expected = planted;
    expected.insert({"a.svg", "b.svg", "c.svg", "d.svg"});
    EXPECT_EQ(dir.names(), expected);  // nothing removed, no temporary left
    EXPECT_TRUE(fs::is_symlink(dir.path / "a.svg.tmp"));
    EXPECT_TRUE(fs::is_directory(dir.path / "c.svg.tmp"));
}

TEST(SvgWriterFile, ANameOfTheLongestLegalLengthIsWritten) {
    TempFolder dir;
    const SvgWriter svg = picture();
    // Both names have 254 bytes: 250 + 4, and 238 + 4 * 3 + 4. They are legal by themselves, but
    // adding a suffix such as ".tmp-" and a number would pass the usual limit of 255, so the
    // temporary's name has to be shortened.
    for (const std::string& name : {std::string(250, 'p') + ".svg",
                                    // A three-byte character across the point where the temporary's name is cut.
                                    std::string(238, 'p') + "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5.svg"}) {
        ASSERT_EQ(name.size(), 254u);
        std::string reason;
        EXPECT_TRUE(svg.save((dir.path / name).string(), reason)) << reason;
        EXPECT_EQ(readFile(dir.path / name), svg.str());
        EXPECT_EQ(dir.names(), std::set<std::string>{name});
        fs::remove(dir.path / name);
    }
}

TEST(SvgWriterFile, ALinkToARegularFileStaysALinkAndOtherEntriesAreRefused) {
    TempFolder dir;
    const SvgWriter svg = picture();
    fs::create_directory(dir.path / "real");
    writeFile(dir.path / "real" / "kept.svg", "old");
    fs::create_symlink("real/kept.svg", dir.path / "link.svg");
    std::string reason;
    ASSERT_TRUE(svg.save((dir.path / "link.svg").string(), reason)) << reason;
    // Renaming a temporary over the link would have turned it into a plain file. Its text is
    // unchanged, and the new contents are in the file it leads to.
    EXPECT_EQ(fs::read_symlink(dir.path / "link.svg"), "real/kept.svg");
    EXPECT_EQ(readFile(dir.path / "real" / "kept.svg"), svg.str());
    EXPECT_EQ(dir.names(), (std::set<std::string>{"link.svg", "real"}));

    const std::vector<std::pair<std::string, std::string>> refused{
        {"nowhere.svg", "it is a link that leads nowhere, not a file"},
        {"folder-link.svg", "Is a directory"},
        {"folder.svg", "Is a directory"},
    };
    fs::create_symlink(dir.path / "absent", dir.path / "nowhere.svg");
    fs::create_directory_symlink(dir.path / "real", dir.path / "folder-link.svg");
    fs::create_directory(dir.path / "folder.svg");
    // Taken after the refused entries are made, so the comparison below covers them as well as any
    // temporary a failed save might leave.
    const auto before = dir.names();
    for (const auto& [name, expected] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(svg.save((dir.path / name).string(), reason));
        EXPECT_EQ(reason, expected);
    }
    EXPECT_EQ(dir.names(), before);
    EXPECT_TRUE(fs::is_symlink(dir.path / "nowhere.svg"));
    // Opening a dangling link for creation would make its target, so the target's absence shows
    // that the link was not followed.
    EXPECT_FALSE(fs::exists(dir.path / "absent"));
}

TEST(SvgWriterFile, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
    // As in /tmp: everyone may write, only owners may delete. Giving the link away needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a link to another user";
    TempFolder dir;
    fs::permissions(dir.path, fs::perms::all | fs::perms::sticky_bit);
    writeFile(dir.path / "victim", "precious");
    fs::create_symlink(dir.path / "victim", dir.path / "out.svg");
    fs::create_symlink(dir.path / "victim", dir.path / "mine.svg");
    // lchown changes the owner of the link itself, where chown would follow it and change the
    // victim. The victim and mine.svg remain ours.
    ASSERT_EQ(::lchown((dir.path / "out.svg").c_str(), 54321, 54321), 0);
    const SvgWriter svg = picture();
    std::string reason;
    EXPECT_FALSE(svg.save((dir.path / "out.svg").string(), reason));
    EXPECT_EQ(reason, "it is a link of another user in a shared folder, not a file");
    EXPECT_EQ(readFile(dir.path / "victim"), "precious");
    EXPECT_TRUE(svg.save((dir.path / "mine.svg").string(), reason)) << reason;  // our own link is followed
    EXPECT_EQ(readFile(dir.path / "victim"), svg.str());
    EXPECT_EQ(dir.names(), (std::set<std::string>{"mine.svg", "out.svg", "victim"}));
}

TEST(SvgWriterFile, APipeIsWrittenAsAStreamAndStaysAPipe) {
    TempFolder dir;
    const SvgWriter svg = picture();
    const fs::path pipe = dir.path / "out.svg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string received;
    // Opening a named pipe blocks until the other end is opened too, so the reader needs its own
    // thread. It finishes when the writer closes its end.
    std::thread reader([&] { received = readFile(pipe); });
    std::string reason;
    const bool saved = svg.save(pipe.string(), reason);
    // The join comes before any look at the received text, which the thread writes without a lock.
    reader.join();
    EXPECT_TRUE(saved) << reason;
    EXPECT_EQ(received, svg.str());
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    EXPECT_EQ(dir.names(), std::set<std::string>{"out.svg"});
}

TEST(SvgWriterFile, ACharacterDeviceIsWrittenInPlaceAndAFailingOneIsReported) {
    // Device nodes of our own (null and full), so that a fault replaces nothing of the system's.
    TempFolder dir;
    const fs::path null = dir.path / "null", full = dir.path / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make device nodes here (needs root): " << std::strerror(errno);
    const SvgWriter svg = picture();
    std::string reason;
    EXPECT_TRUE(svg.save(null.string(), reason)) << reason;
    EXPECT_FALSE(svg.save(full.string(), reason));
    // The full device refuses writes with ENOSPC, and the reason must be the system's own text for
    // that error.
    EXPECT_EQ(reason, std::strerror(ENOSPC));
    // A save that renamed a temporary over the name would leave a regular file here, so the
    // entry's type shows that the device node was kept.
    EXPECT_EQ(fs::symlink_status(null).type(), fs::file_type::character);
    EXPECT_EQ(fs::symlink_status(full).type(), fs::file_type::character);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"full", "null"}));
}

TEST(SvgWriterFile, StandardOutputIsWrittenAfterWhatWasPrintedAndAGoneReaderIsAnError) {
    TempFolder dir;
    const SvgWriter svg = picture();
    std::string reason;
    {
        // Standard output sent to a file: the picture follows the lines printed before it, in the same file.
        const fs::path file = dir.path / "output.txt";
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        struct stat before {};
        ::fstat(fd, &before);
        {
            Redirect out(STDOUT_FILENO, fd);
            // This line may still be in stdio's buffer when save runs. Unless save flushes the
            // buffer before it writes to the descriptor, the picture would come first in the file.
            std::fputs("a line printed first\n", stdout);
            EXPECT_TRUE(svg.save("/dev/stdout", reason)) << reason;
        }
        ::close(fd);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // written into, not replaced
        EXPECT_EQ(readFile(file), "a line printed first\n" + svg.str());
    }
    {
        // A pipe nobody reads any more: an error, not a signal that ends the program.
        int fds[2];
        // With the reading end closed, a write fails with EPIPE and also raises SIGPIPE, whose
        // default action ends the process.
        ASSERT_EQ(::pipe(fds), 0);
        ::close(fds[0]);
        // The result is kept and checked only after the redirection has ended, because a failure
        // message printed earlier would go into the dead pipe.
        bool saved;
        {
            Redirect out(STDOUT_FILENO, fds[1]);
            saved = svg.save("/dev/stdout", reason);
        }
        ::close(fds[1]);
        EXPECT_FALSE(saved);
        EXPECT_EQ(reason, std::strerror(EPIPE));
    }
    EXPECT_EQ(dir.names(), std::set<std::string>{"output.txt"});
}

TEST(SvgWriterFile, TwoProcessesWritingOnePictureBothSucceed) {
    TempFolder dir;
    const SvgWriter svg = picture();
    const std::string path = (dir.path / "shared.svg").string();
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        // Two real processes are used so that the writers have different process ids and share no
        // memory, as two separate programs would.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Expectations failing in the child would not reach the parent, so failures are
            // counted and passed on as the exit status, capped at 100. Leaving through _exit skips
            // the destructors, and so the child does not delete the folder the other writer is
            // using.
            int failures = 0;
            std::string reason;
            for (int i = 0; i < 150; ++i)
                if (!svg.save(path, reason)) ++failures;
            ::_exit(std::min(failures, 100));
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed saves: " << WEXITSTATUS(status);
    }
    // Both writers save identical contents, so whichever rename came last, the file must be
    // complete and equal to str().
    EXPECT_EQ(readFile(path), svg.str());
    EXPECT_EQ(dir.names(), std::set<std::string>{"shared.svg"});
}
