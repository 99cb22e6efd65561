#include "platform/storage/PreferencesStore.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace platform {

namespace {

// The temporary file of a save is "<file>.tmp-<pid>"; load removes those whose writer is gone, by this name.
constexpr const char* kTemporaryInfix = ".tmp-";

using nlohmann::json;

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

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

// The number that ends `name` after `prefix`, written as the store writes numbers (no sign, no leading zero), or
// nothing when the name has another form.
std::optional<std::uint64_t> numberAfter(std::string_view name, std::string_view prefix, std::size_t maxDigits) {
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

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

bool isRegularFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Renames without ever replacing an existing target; false with errno EEXIST when the target exists.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: check first (a narrow race, only between two loads at once).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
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
}  // namespace

PreferencesStore::PreferencesStore(Engine& engine) : EngineService(engine) { reload(Preferences::dataDirectory()); }

PreferencesStore::~PreferencesStore() {
    if (dirty_) save();
}

void PreferencesStore::reload(const std::filesystem::path& directory) {
    directory_ = directory;
    file_ = directory / Preferences::fileName;
    values_.clear();
    dirty_ = false;
    load();
}

void PreferencesStore::load() {
    removeLeftoverTemporaryFiles();
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) return;  // first run
    const std::string prefix = "Preferences: could not read " + file_.string() + " (";
    if (!S_ISREG(st.st_mode)) {
        // Not something the store writes: leave it where it is.
        Log::warning(prefix + "it is " + kindOf(st.st_mode) + ", not a file); left it in place and starting empty.");
        return;
    }
    std::string error;
    std::string text;
    // Non-blocking, so that a pipe put there between the check and the open cannot stall the load.
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open: " + errnoText();
    } else {
        if (::fstat(fd, &st) != 0) error = "cannot examine: " + errnoText();
        else if (!S_ISREG(st.st_mode)) error = std::string("it is ") + kindOf(st.st_mode) + ", not a file";
        else if (!readAll(fd, text)) error = "read error: " + errnoText();
        else if (parseStore(text, values_, error)) {
            ::close(fd);
            return;
        }
        ::close(fd);
    }
    values_.clear();
    // Only the file that was examined, and only when the name is that file itself (not a link to it), is moved.
    struct stat named {};
    bool ours = ::lstat(file_.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
                named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    if (!ours) {
        Log::warning(prefix + error + "); left it in place and starting empty.");
        return;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (moveAside(aside, moveError))
        Log::warning(prefix + error + "); moved it to " + aside.string() + " and starting empty.");
    else
        Log::warning(prefix + error + "); could not move it aside (" + moveError + "); starting empty.");
}

bool PreferencesStore::moveAside(std::filesystem::path& aside, std::string& error) const {
    // Each bad file gets the next number, so none replaces an earlier one; the oldest beyond the bound go.
    const std::string prefix = std::string(Preferences::fileName) + ".corrupt-";
    std::vector<std::uint64_t> kept;
    std::uint64_t highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        auto n = numberAfter(it->path().filename().string(), prefix, 18);
        if (!n) continue;
        highest = std::max(highest, *n);
        if (isRegularFile(it->path())) kept.push_back(*n);
    }
    auto nameOf = [&](std::uint64_t n) { return directory_ / (prefix + std::to_string(n)); };
    std::uint64_t next = highest + 1;
    for (int attempt = 0;; ++attempt, ++next) {
        aside = nameOf(next);
        if (renameNoReplace(file_, aside)) break;
        if (errno != EEXIST || attempt == 100) {
            error = errnoText();
            return false;
        }
    }
    kept.push_back(next);
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + keptCorruptFiles < kept.size(); ++i) ::unlink(nameOf(kept[i]).c_str());
    return true;
}

void PreferencesStore::removeLeftoverTemporaryFiles() const {
    // Exactly the names writeFile uses; the number is the writer's process id.
    const std::string prefix = std::string(Preferences::fileName) + kTemporaryInfix;
    std::vector<std::filesystem::path> leftovers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        auto pid = numberAfter(it->path().filename().string(), prefix, 10);
        if (!pid || *pid > static_cast<std::uint64_t>(INT_MAX)) continue;
        // Our own id: a file of an earlier process that had it, which our next save truncates and renames anyway.
        if (static_cast<pid_t>(*pid) == ::getpid()) continue;
        // A process by that id (even a reused id, or one of another user) may be writing it: keep it.
        if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
        if (isRegularFile(it->path())) leftovers.push_back(it->path());
    }
    for (const auto& p : leftovers) ::unlink(p.c_str());
}

bool PreferencesStore::writeFile(const std::string& text, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) {
        error = "cannot create the directory: " + ec.message();
        return false;
    }
    // A per-process name: two programs saving into one directory never share a temporary file.
    std::filesystem::path tmp = file_;
    tmp += kTemporaryInfix + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + errnoText();
        return false;
    }
    bool ok = writeAll(fd, text);
    if (!ok) error = "write failed: " + errnoText();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = "fsync failed: " + errnoText();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "close failed: " + errnoText();
    }
    if (ok && failBeforeRename_) {
        ok = false;
        error = "simulated failure before rename";
    }
    if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) {
        ok = false;
        error = "rename failed: " + errnoText();
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(directory_.empty() ? "." : directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool PreferencesStore::save() {
    json j = json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) j[key] = *i;
        // Through double so that the text keeps the float's exact value and a decimal point.
        else if (const float* f = std::get_if<float>(&v)) j[key] = static_cast<double>(*f);
        else j[key] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a key or value is written as U+FFFD rather than failing the whole save.
    std::string text = j.dump(2, ' ', false, json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (!writeFile(text, error)) {
        Log::warning("Preferences: could not save " + file_.string() + " (" + error + ").");
        return false;
    }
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
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace platform
