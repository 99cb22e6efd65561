#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform {

namespace {

std::string errnoText(int error) { return std::strerror(error); }

bool sameFile(const struct stat& a, int fd) {
    struct stat b {};
    return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writeAll(int fd, std::string_view text, int& error) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rule the kernel applies to opening through links (protected_symlinks): in a folder everyone may write to
// and only owners may delete from (/tmp), a link is followed only when it is ours or the folder owner's. A rename
// onto the file it leads to would bypass that rule, so it is kept here too.
bool plantedInSharedFolder(const std::filesystem::path& link, const struct stat& linkStat) {
    const std::filesystem::path parent = link.parent_path();
    struct stat folder {};
    if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != folder.st_uid;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)), target_(path_) {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return;  // nothing there (or nothing we can see): a write creates it
    if (S_ISLNK(st.st_mode)) {
        link_ = true;
        if (plantedInSharedFolder(path_, st)) {
            kind_ = Kind::Other;
            description_ = "a link of another user in a shared folder";
            return;
        }
        if (::stat(path_.c_str(), &st) != 0) {
            kind_ = Kind::Other;
            description_ = errno == ENOENT ? "a link that leads nowhere" : "a link that cannot be followed";
            return;
        }
        if (S_ISREG(st.st_mode)) {
            // Replace the file the link leads to, beside it, so that the link itself stays.
            char* resolved = ::realpath(path_.c_str(), nullptr);
            if (!resolved) {
                kind_ = Kind::Other;
                description_ = "a link that cannot be followed";
                return;
            }
            target_ = resolved;
            ::free(resolved);
        }
    }
    description_ = std::string(link_ ? "a link to " : "") + kindOf(st.st_mode);
    // Our own output is written through its descriptor, after what the program printed so far: replacing the
    // file behind it would cut the stream loose.
    if (sameFile(st, STDOUT_FILENO)) streamFd_ = STDOUT_FILENO;
    else if (sameFile(st, STDERR_FILENO)) streamFd_ = STDERR_FILENO;
    if (streamFd_ >= 0) {
        kind_ = Kind::Stream;
        if (S_ISREG(st.st_mode)) description_ = streamFd_ == STDOUT_FILENO ? "the standard output" : "the standard error";
    } else if (S_ISREG(st.st_mode)) {
        kind_ = Kind::Regular;
    } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        kind_ = Kind::Stream;
    } else {
        kind_ = Kind::Other;
        directory_ = S_ISDIR(st.st_mode);
    }
}

const char* AtomicFile::kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string AtomicFile::temporaryPrefix(const std::string& fileName) {
    std::size_t cut = NAME_MAX - kMaxTemporaryDigits - 5;  // 5: ".tmp-"
    if (fileName.size() <= cut) return fileName + ".tmp-";
    // Never inside a UTF-8 sequence: back up while the first byte left out continues a character.
    while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80) --cut;
    return fileName.substr(0, cut) + ".tmp-";
}

std::optional<std::uint64_t> AtomicFile::numberAfter(std::string_view name, std::string_view prefix,
                                                     std::size_t maxDigits) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > maxDigits || digits[0] == '0') return std::nullopt;
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

bool AtomicFile::write(std::string_view text, mode_t mode, Error& error) const {
    if (kind_ == Kind::Stream) return writeStream(text, error);
    if (kind_ == Kind::Other) {
        error = {"", directory_ ? errnoText(EISDIR) : "it is " + description_ + ", not a file"};
        return false;
    }
    const std::filesystem::path folder = target_.parent_path();
    const std::string prefix = temporaryPrefix(target_.filename().string());
    // Our process id first; a name that is taken (by anything) is never opened, another number is drawn.
    std::filesystem::path tmp;
    int fd = -1;
    std::mt19937_64 draw(static_cast<std::uint64_t>(::getpid()) ^ static_cast<std::uint64_t>(::time(nullptr)));
    for (int attempt = 0; fd < 0; ++attempt) {
        const std::uint64_t n = attempt == 0 ? static_cast<std::uint64_t>(::getpid()) : draw() % kMaxTemporaryNumber + 1;
        tmp = folder / (prefix + std::to_string(n));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = {"cannot create " + tmp.string(), errnoText(errno)};
            return false;
        }
    }
    int failure = 0;
    bool ok = writeAll(fd, text, failure);
    if (!ok) error = {"write failed", errnoText(failure)};
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = {"fsync failed", errnoText(errno)};
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = {"close failed", errnoText(errno)};
    }
    if (ok && failBeforeRename_) {
        ok = false;
        error = {"", "simulated failure before rename"};
    }
    if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) {
        ok = false;
        error = {"rename failed", errnoText(errno)};
    }
    if (!ok) {
        ::unlink(tmp.c_str());  // created exclusively above: ours
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool AtomicFile::writeStream(std::string_view text, Error& error) const {
    int fd = streamFd_;
    if (fd == STDOUT_FILENO) std::fflush(stdout);  // what the program printed so far comes first
    if (fd == STDERR_FILENO) std::fflush(stderr);
    if (fd < 0) {
        fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = {"", errnoText(errno)};
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            // Swapped for something else since it was examined: never written in place.
            ::close(fd);
            error = {"", "it is no longer a pipe or a device"};
            return false;
        }
    }
    // A reader that has gone must give an error, not a signal that ends the program.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int failure = 0;
    bool ok = writeAll(fd, text, failure);
    if (!ok && failure == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd != streamFd_ && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) error = {"", errnoText(failure)};
    return ok;
}

}  // namespace platform
