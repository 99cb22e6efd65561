#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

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
// onto the file it leads to would bypass that rule, so it is kept here too, for every link on the way.
bool plantedInSharedFolder(int folder, const struct stat& link) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) return true;  // cannot tell: not followed
    const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != st.st_uid;
}

bool onProcFileSystem(int folder) {
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Puts the components of `text` on `pending` so that the first comes off the back first; a trailing slash asks
// for a folder, as "." after it.
void pushComponents(std::vector<std::string>& pending, std::string_view text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('/', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (!text.empty() && text.back() == '/') parts.emplace_back(".");
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

std::filesystem::path parentOf(const std::filesystem::path& folder) {
    if (folder.empty() || folder.filename() == "..") return folder / "..";
    if (folder == "/") return folder;
    return folder.parent_path();
}

bool readLink(int folder, const std::string& name, std::string& text) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        if (n >= 0) errno = n == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

constexpr const char* kReplaced = "it was replaced after it was examined";

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)), target_(path_) {
    // Our own output is written through its descriptor, after what the program printed so far: replacing the
    // file behind it would cut the stream loose.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        if (sameFile(st, STDOUT_FILENO)) streamFd_ = STDOUT_FILENO;
        else if (sameFile(st, STDERR_FILENO)) streamFd_ = STDERR_FILENO;
    }
    if (streamFd_ < 0) {
        resolve();
        return;
    }
    struct stat named {};
    link_ = ::lstat(path_.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
    kind_ = Kind::Stream;
    examined_ = st;
    if (S_ISREG(st.st_mode)) description_ = streamFd_ == STDOUT_FILENO ? "the standard output" : "the standard error";
    else description_ = std::string(link_ ? "a link to " : "") + kindOf(st.st_mode);
}

AtomicFile::~AtomicFile() {
    if (folder_ >= 0) ::close(folder_);
}

// One component at a time from the first folder, each link read and checked where it lies, its text taking the
// place of its name; the last folder reached stays open.
void AtomicFile::resolve() {
    const std::string& text = path_.native();
    if (text.empty()) {
        folderError_ = ENOENT;
        return;
    }
    const bool absolute = text[0] == '/';
    int dir = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        folderError_ = errno;
        return;
    }
    std::filesystem::path where = absolute ? "/" : "";
    std::vector<std::string> pending;
    pushComponents(pending, text);
    int links = 0;
    const auto fail = [&](int error) {
        ::close(dir);
        if (!link_) {
            folderError_ = error;  // nothing there yet, or no folder to put it in: the write says why
            return;
        }
        refuse(error == ENOENT || error == ENOTDIR ? "a link that leads nowhere" : "a link that cannot be followed");
    };
    const auto moveTo = [&](int next) {
        ::close(dir);
        dir = next;
    };
    while (!pending.empty()) {
        const std::string c = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (c == "." && !last) continue;
        if (c == ".." && !last) {
            const int up = ::openat(dir, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0) return fail(errno);
            moveTo(up);
            where = parentOf(where);
            continue;
        }
        struct stat st {};
        if (::fstatat(dir, c.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!(last && errno == ENOENT) || link_) return fail(errno);
            st.st_mode = 0;  // nothing there: the write creates it
        } else if (S_ISLNK(st.st_mode)) {
            if (last) link_ = true;
            if (++links > kMaxLinks) {
                ::close(dir);
                return refuse("a loop of links (more than " + std::to_string(kMaxLinks) + " in a row)");
            }
            if (plantedInSharedFolder(dir, st)) {
                ::close(dir);
                return refuse("a link of another user in a shared folder");
            }
            std::string next;
            if (!readLink(dir, c, next)) return fail(errno);
            struct stat named {};
            if (next[0] != '/' && onProcFileSystem(dir) &&
                ::fstatat(dir, next.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
                // One of the kernel's own links to an open pipe or device ("pipe:[1234]"): only the kernel can
                // follow it, and does so at the open, whose result is compared with what is found here.
                if (!last || ::fstatat(dir, c.c_str(), &st, 0) != 0) return fail(last ? errno : ENOTDIR);
                kernelLink_ = true;
            } else {
                if (next[0] == '/') {
                    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                    if (root < 0) return fail(errno);
                    moveTo(root);
                    where = "/";
                }
                pushComponents(pending, next);
                continue;
            }
        } else if (!last) {
            if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
            const int next = ::openat(dir, c.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) return fail(errno);
            moveTo(next);
            where /= c;
            continue;
        }
        name_ = c;
        target_ = where / c;
        classify(st);
        if (kind_ == Kind::Other) {
            ::close(dir);
            return;
        }
        // Readable where it may be, for the lock and the folder's flush; a folder we may only pass through and
        // write still takes the file.
        const int readable = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readable >= 0) moveTo(readable);
        folder_ = dir;
        return;
    }
    ::close(dir);  // a path of no components cannot be
    folderError_ = ENOENT;
}

void AtomicFile::classify(const struct stat& st) {
    examined_ = st;
    if (st.st_mode == 0) {
        kind_ = Kind::Missing;
        return;
    }
    description_ = std::string(link_ ? "a link to " : "") + kindOf(st.st_mode);
    if (S_ISREG(st.st_mode)) {
        kind_ = Kind::Regular;
    } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        kind_ = Kind::Stream;
    } else {
        kind_ = Kind::Other;
        directory_ = S_ISDIR(st.st_mode);
    }
}

void AtomicFile::refuse(std::string description) {
    kind_ = Kind::Other;
    description_ = std::move(description);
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
    const std::filesystem::path folderPath = target_.parent_path();
    if (folder_ < 0) {
        error = {"cannot open the folder " + folderPath.string(), errnoText(folderError_)};
        return false;
    }
    // The file as it is now: a replaced file keeps its mode and, where we may set them, its owner and group.
    struct stat old {};
    const bool replacing = ::fstatat(folder_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    const std::string prefix = temporaryPrefix(name_);
    // Our process id first; a name that is taken (by anything) is never opened, another number is drawn.
    std::string tmp;
    int fd = -1;
    std::mt19937_64 draw(static_cast<std::uint64_t>(::getpid()) ^ static_cast<std::uint64_t>(::time(nullptr)));
    for (int attempt = 0; fd < 0; ++attempt) {
        const std::uint64_t n = attempt == 0 ? static_cast<std::uint64_t>(::getpid()) : draw() % kMaxTemporaryNumber + 1;
        tmp = prefix + std::to_string(n);
        fd = ::openat(folder_, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = {"cannot create " + (folderPath / tmp).string(), errnoText(errno)};
            return false;
        }
    }
    bool ok = true;
    if (replacing) {
        // The owner first: a change of owner clears the set-id bits that the mode then puts back. A file system
        // or a process that may not set them leaves them as created.
        struct stat made {};
        ok = ::fstat(fd, &made) == 0;
        if (!ok) error = {"cannot examine " + (folderPath / tmp).string(), errnoText(errno)};
        if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            ok = false;
            error = {"cannot set the owner of " + (folderPath / tmp).string(), errnoText(errno)};
        }
        if (ok && ::fchmod(fd, old.st_mode & 07777) != 0 && errno != EPERM) {
            ok = false;
            error = {"cannot set the mode of " + (folderPath / tmp).string(), errnoText(errno)};
        }
    }
    int failure = 0;
    if (ok && !writeAll(fd, text, failure)) {
        ok = false;
        error = {"write failed", errnoText(failure)};
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = {"fsync failed", errnoText(errno)};
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = {"close failed", errnoText(errno)};
    }
    if (ok && beforeRename_ && !beforeRename_()) {
        ok = false;
        error = {"", "simulated failure before rename"};
    }
    if (ok && ::renameat(folder_, tmp.c_str(), folder_, name_.c_str()) != 0) {
        ok = false;
        error = {"rename failed", errnoText(errno)};
    }
    if (!ok) {
        ::unlinkat(folder_, tmp.c_str(), 0);  // created exclusively above, in this folder: ours
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way (and a folder we may
    // not read cannot be flushed).
    ::fsync(folder_);
    return true;
}

bool AtomicFile::writeStream(std::string_view text, Error& error) const {
    int fd = streamFd_;
    if (fd == STDOUT_FILENO) std::fflush(stdout);  // what the program printed so far comes first
    if (fd == STDERR_FILENO) std::fflush(stderr);
    if (fd < 0) {
        // The very pipe or device that was examined, or nothing: a link put at its name since is not followed,
        // and whatever is opened must be what was found. A pipe with no reader waits for one here.
        fd = ::openat(folder_, name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (kernelLink_ ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            error = {"", errno == ELOOP && !kernelLink_ ? kReplaced : errnoText(errno)};
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_dev != examined_.st_dev || st.st_ino != examined_.st_ino) {
            ::close(fd);
            error = {"", kReplaced};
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
