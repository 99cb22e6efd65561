#include "platform/storage/PreferencesStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DirectoryLock.h"
#include "platform/storage/Preferences.h"

namespace platform {

namespace {

using nlohmann::json;

std::string errnoText() { return std::strerror(errno); }

bool readAll(int fd, std::string& out) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool isRegularFileIn(int folder, const std::string& name) {
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// The names in an open folder, read through a descriptor of their own so that `folder` is left as it is.
std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// Renames inside one folder without ever replacing an existing target; false with errno EEXIST when the target
// exists.
bool renameNoReplace(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: check first (a narrow race, only between two loads at once).
    struct stat st {};
    if (::fstatat(folder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// The first of `directory` and the folders above it that is a link leading nowhere, or nothing.
std::optional<std::filesystem::path> danglingLinkOnTheWay(const std::filesystem::path& directory) {
    for (std::filesystem::path p = directory; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) != 0 && errno == ENOENT)
            return p;
        if (p == p.parent_path()) break;
    }
    return std::nullopt;
}

// Parses the file text into values; false when it is not a JSON object of ints, floats and strings.
bool parseStore(const std::string& text, std::map<std::string, std::variant<int, float, std::string>, std::less<>>& out,
                std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = text.empty() ? "empty file" : "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (auto& [key, v] : j.items()) {
        if (v.is_number_integer()) {
            // Unsigned values beyond int64 read as huge; both go through the range check.
            bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                error = "integer out of range at key \"" + key + "\"";
                return false;
            }
            out.emplace(key, static_cast<int>(v.get<std::int64_t>()));
        } else if (v.is_number_float()) {
            // Beyond float range the conversion is undefined and would give infinity, which a save cannot write.
            double d = v.get<double>();
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                error = "number out of range at key \"" + key + "\"";
                return false;
            }
            out.emplace(key, static_cast<float>(d));
        } else if (v.is_string()) {
            out.emplace(key, v.get<std::string>());
        } else {
            error = "unsupported value at key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Reads the regular file `name` of the open `folder` (st: the file that was opened). False with the reason;
// `missing` when there is no file, `opened` when there is one that could be opened.
bool readText(int folder, const std::string& name, std::string& text, struct stat& st, std::string& error,
              bool& missing, bool& opened) {
    missing = false;
    opened = false;
    // Non-blocking, so that a pipe put there after the name was examined cannot stall the read; a link put there
    // is not followed.
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = "cannot open: " + errnoText();
        return false;
    }
    opened = true;
    bool ok = false;
    if (::fstat(fd, &st) != 0) error = "cannot examine: " + errnoText();
    else if (!S_ISREG(st.st_mode)) error = std::string("it is ") + AtomicFile::kindOf(st.st_mode) + ", not a file";
    else if (!readAll(fd, text)) error = "read error: " + errnoText();
    else ok = true;
    ::close(fd);
    return ok;
}
}  // namespace

PreferencesStore::PreferencesStore(Engine& engine) : EngineService(engine) { reload(Preferences::dataDirectory()); }

PreferencesStore::~PreferencesStore() {
    if (dirty_) save();
}

void PreferencesStore::reload(const std::filesystem::path& directory) {
    directory_ = directory;
    file_ = directory.empty() ? std::filesystem::path() : directory / Preferences::fileName;
    values_.clear();
    changes_.clear();
    replaceAll_ = false;
    seen_.reset();
    dirty_ = false;
    load();
}

void PreferencesStore::load() {
    if (file_.empty()) {
        Log::warning("Preferences: no data directory is known (MELEE_DATA_DIR, XDG_DATA_HOME and HOME are unset or "
                     "empty, and the user database gives no home directory); keeping preferences in memory only.");
        return;
    }
    const AtomicFile entry(file_);
    if (entry.kind() == AtomicFile::Kind::Missing) {
        removeLeftoverTemporaryFiles(entry);
        return;  // first run
    }
    const std::string prefix = "Preferences: could not read " + file_.string() + " (";
    if (entry.kind() != AtomicFile::Kind::Regular) {
        // Not something the store writes: leave it where it is.
        Log::warning(prefix + "it is " + entry.description() + ", not a file); left it in place and starting empty.");
        return;
    }
    removeLeftoverTemporaryFiles(entry);
    std::string error;
    struct stat st {};
    bool missing = false, opened = false;
    std::string text;
    if (readText(entry.folder(), entry.name(), text, st, error, missing, opened) && parseStore(text, values_, error)) {
        seen_ = std::move(text);
        return;
    }
    values_.clear();
    if (missing) return;  // gone since it was examined: as on a first run
    // Only a file that was opened and read (not one we may not open: it is the user's), only the file that was
    // examined, and only when the name is that file itself (not a link to it), is moved.
    struct stat named {};
    bool ours = opened && !entry.isLink() &&
                ::fstatat(entry.folder(), entry.name().c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(named.st_mode) && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    if (!ours) {
        Log::warning(prefix + error + "); left it in place and starting empty.");
        return;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (moveAside(entry, aside, moveError))
        Log::warning(prefix + error + "); moved it to " + aside.string() + " and starting empty.");
    else
        Log::warning(prefix + error + "); could not move it aside (" + moveError + "); starting empty.");
}

bool PreferencesStore::moveAside(const AtomicFile& entry, std::filesystem::path& aside, std::string& error) const {
    // Each bad file gets the next number, so none replaces an earlier one; the oldest beyond the bound go. All in
    // the folder that was read: the name is the file itself there.
    const int folder = entry.folder();
    const std::string prefix = entry.name() + ".corrupt-";
    std::vector<std::uint64_t> kept;
    std::uint64_t highest = 0;
    for (const std::string& name : namesIn(folder)) {
        auto n = AtomicFile::numberAfter(name, prefix, 18);
        if (!n) continue;
        highest = std::max(highest, *n);
        if (isRegularFileIn(folder, name)) kept.push_back(*n);
    }
    auto nameOf = [&](std::uint64_t n) { return prefix + std::to_string(n); };
    std::uint64_t next = highest + 1;
    for (int attempt = 0;; ++attempt, ++next) {
        if (renameNoReplace(folder, entry.name(), nameOf(next))) break;
        if (errno != EEXIST || attempt == 100) {
            error = errnoText();
            return false;
        }
    }
    aside = directory_ / nameOf(next);
    kept.push_back(next);
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + keptCorruptFiles < kept.size(); ++i) ::unlinkat(folder, nameOf(kept[i]).c_str(), 0);
    return true;
}

void PreferencesStore::removeLeftoverTemporaryFiles(const AtomicFile& entry) const {
    // A save holds the lock while its temporary file exists: with the lock held here, every temporary file of
    // the exact form a save gives is a leftover, whatever process (of whatever user or pid namespace) made it.
    // When a save holds the lock, its temporary is live: nothing is removed this time.
    if (entry.folder() < 0) return;
    const DirectoryLock lock(entry.folder(), false);
    if (!lock.held()) return;
    const std::string prefix = AtomicFile::temporaryPrefix(entry.name());
    for (const std::string& name : namesIn(entry.folder())) {
        auto n = AtomicFile::numberAfter(name, prefix, AtomicFile::kMaxTemporaryDigits);
        if (!n || *n > AtomicFile::kMaxTemporaryNumber) continue;
        if (isRegularFileIn(entry.folder(), name)) ::unlinkat(entry.folder(), name.c_str(), 0);
    }
}

void PreferencesStore::setFailBeforeRenameForTesting(bool fail) {
    if (fail) beforeRename_ = [] { return false; };
    else beforeRename_ = nullptr;
}

bool PreferencesStore::save() {
    if (file_.empty()) {
        Log::warning("Preferences: could not save the preferences (no data directory is known).");
        return false;
    }
    std::string error;
    if (!saveLocked(error)) {
        Log::warning("Preferences: could not save " + file_.string() + " (" + error + ").");
        return false;
    }
    return true;
}

bool PreferencesStore::saveLocked(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) {
        if (auto link = danglingLinkOnTheWay(directory_)) error = link->string() + " is a link to a folder that does not exist";
        else error = "cannot create the directory: " + ec.message();
        return false;
    }
    // From here on everything goes through the folder the name leads to now, opened once.
    AtomicFile out(file_);
    if (out.kind() != AtomicFile::Kind::Missing && out.kind() != AtomicFile::Kind::Regular) {
        error = "it is " + out.description() + ", not a file; left it in place";
        return false;
    }
    out.setBeforeRename(beforeRename_);
    // Saves of all processes into this folder take turns. Where the lock cannot be had (a file system without
    // it), the save goes on as it would alone.
    const DirectoryLock lock(out.folder(), true);
    // Another process may have saved since this store loaded or saved: start from what is on disk now, read
    // again at every save (no stamp of size and times tells for sure that the file is the one last seen). When
    // it holds exactly the text this store last read or wrote, that is what the store holds, its changes applied.
    Values merged;
    const Values* result = &merged;
    std::string text;
    bool unchanged = false;
    if (out.folder() >= 0) {
        struct stat st {};
        bool missing = false, opened = false;
        std::string readError;
        const bool read = readText(out.folder(), out.name(), text, st, readError, missing, opened);
        unchanged = read && seen_ && text == *seen_;
        if (read ? !unchanged && !parseStore(text, merged, readError) : !missing) {
            error = out.target().string() + " could not be read (" + readError + "); left it in place";
            return false;
        }
    }
    if (unchanged) {
        result = &values_;
    } else {
        if (replaceAll_) merged.clear();
        for (const auto& [key, change] : changes_) {
            if (!change) merged.erase(key);
            else if (auto it = merged.find(key); it != merged.end()) it->second = *change;
            else merged.emplace(key, *change);
        }
    }
    json j = json::object();
    for (const auto& [key, v] : *result) {
        if (const int* i = std::get_if<int>(&v)) j[key] = *i;
        // Through double so that the text keeps the float's exact value and a decimal point.
        else if (const float* f = std::get_if<float>(&v)) j[key] = static_cast<double>(*f);
        else j[key] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a key or value is written as U+FFFD rather than failing the whole save.
    text = j.dump(2, ' ', false, json::error_handler_t::replace);
    text += '\n';
    AtomicFile::Error failure;
    if (!out.write(text, 0644, failure)) {
        error = failure.text();
        return false;
    }
    if (result == &merged) values_ = std::move(merged);
    seen_ = std::move(text);
    changes_.clear();
    replaceAll_ = false;
    dirty_ = false;
    return true;
}

int PreferencesStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferencesStore::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::getString(std::string_view key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferencesStore::setValue(std::string_view key, Value value) {
    if (auto c = changes_.find(key); c != changes_.end()) c->second = value;
    else changes_.emplace(std::string(key), value);
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void PreferencesStore::setInt(std::string_view key, int value) { setValue(key, value); }

void PreferencesStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::warning("Preferences: the float for key \"" + std::string(key) + "\" is not finite; not stored.");
        return;
    }
    setValue(key, value);
}

void PreferencesStore::setString(std::string_view key, std::string value) { setValue(key, std::move(value)); }

bool PreferencesStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::deleteKey(std::string_view key) {
    // Recorded even when absent here: another process may have stored it.
    if (auto c = changes_.find(key); c != changes_.end()) c->second.reset();
    else changes_.emplace(std::string(key), std::nullopt);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::deleteAll() {
    changes_.clear();
    replaceAll_ = true;
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace platform
