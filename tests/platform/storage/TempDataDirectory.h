#pragma once
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/storage/Preferences.h"

namespace platform {

/// Points Preferences at a fresh temporary directory for its lifetime, then removes it. Declare it before the
/// Engine so that the engine's final save lands in the directory before it goes.
class TempDataDirectory {
public:
    TempDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "melee-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        Preferences::setDataDirectory(path_);
    }
    ~TempDataDirectory() {
        Preferences::setDataDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file() const { return path_ / Preferences::fileName; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
