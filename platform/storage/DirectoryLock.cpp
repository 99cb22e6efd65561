/*
 * Both constructors end in take(), which records the outcome that the destructor then undoes by
 * closing or unlocking.
 */
#include "platform/storage/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

DirectoryLock::DirectoryLock(const std::filesystem::path& directory, bool wait) {
    fd_ = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    owned_ = fd_ >= 0;
    take(wait);
}

DirectoryLock::DirectoryLock(int directory, bool wait) : fd_(directory) { take(wait); }

void DirectoryLock::take(bool wait) {
    if (fd_ < 0) return;
    int r;
    // A signal can interrupt a waiting flock with EINTR, so the call is repeated; another error
    // ends the loop and leaves held_ false.
    while ((r = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
    }
    held_ = r == 0;
    busy_ = r != 0 && errno == EWOULDBLOCK;
}

DirectoryLock::~DirectoryLock() {
    if (owned_) ::close(fd_);  // closing the only descriptor releases the lock
    else if (held_) ::flock(fd_, LOCK_UN);
}

}  // namespace platform
