#pragma once
#include <filesystem>

namespace platform {

/// An advisory lock (flock) on a directory, held for the object's lifetime: the processes that save into one
/// data directory take turns. The directory itself is locked, so no lock file is ever added to it.
class DirectoryLock {
public:
    /// Waits for the lock when `wait`, else takes it only when it is free.
    DirectoryLock(const std::filesystem::path& directory, bool wait);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    /// True when this object holds the lock.
    bool held() const { return held_; }
    /// True when the lock was not taken because another holder has it (only without `wait`).
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace platform
