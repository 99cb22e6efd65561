#include "platform/storage/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace platform {

namespace {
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
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // first run
    std::string error;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        error = "cannot open: " + errnoText();
    } else {
        std::ostringstream ss;
        ss << in.rdbuf();
        if (in.bad()) error = "read error";
        else if (parseStore(ss.str(), values_, error)) return;
    }
    values_.clear();
    // Keep the bad file for a later look; the next save writes a fresh one in its place.
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        Log::warning("Preferences: could not read " + file_.string() + " (" + error +
                     "); could not move it aside (" + ec.message() + "); starting empty.");
    else
        Log::warning("Preferences: could not read " + file_.string() + " (" + error + "); moved it to " +
                     aside.string() + " and starting empty.");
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
    tmp += ".tmp-" + std::to_string(::getpid());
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
