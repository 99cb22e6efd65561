#pragma once
#include <filesystem>

namespace platform {

/// An advisory lock (flock) on a directory, held for the object's lifetime: the processes that save into one
/// data directory take turns. The directory itself is locked, so no lock file is ever added to it.
class DirectoryLock {
public:
    /// Opens `directory` and waits for the lock when `wait`, else takes it only when it is free.
    DirectoryLock(const std::filesystem::path& directory, bool wait);
    /// Locks a directory the caller holds open (and keeps open for longer than this object), so that the folder
    /// locked is the one the caller goes on to read and write, whatever its name leads to meanwhile.
    DirectoryLock(int directory, bool wait);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    /// True when this object holds the lock.
    bool held() const { return held_; }
    /// True when the lock was not taken because another holder has it (only without `wait`).
    bool busy() const { return busy_; }

private:
    void take(bool wait);

    int fd_ = -1;
    bool owned_ = false;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace platform
