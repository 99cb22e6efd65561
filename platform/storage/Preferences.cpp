/*
 * Forwards the static preference calls to the current engine's PreferencesStore and decides which
 * directory that store uses. The chosen directory is one process-wide path, while the values
 * belong to each engine's store. dataDirectory() works the location out afresh on each call, so a
 * store follows a later change only when it is reloaded.
 */
#include "platform/storage/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/PreferencesStore.h"

namespace platform {

namespace {
// A local static is built on first use, so calls made during static initialization find it ready.
std::filesystem::path& directorySetting() {
    static std::filesystem::path path;
    return path;
}

PreferencesStore& store() { return Engine::current().service<PreferencesStore>(); }

// An empty value counts as unset.
std::filesystem::path fromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::filesystem::path(v) : std::filesystem::path();
}

// $HOME, else the user database's entry; only an absolute path, so that nothing lands in the current directory.
std::filesystem::path homeDirectory() {
    std::filesystem::path home = fromEnvironment("HOME");
    if (home.is_absolute()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit. From 16384 bytes, six doublings reach 1 MiB, the last
    // size tried; if that fails too, found stays null and the home is empty.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // pw_dir points into buffer, so it is copied into the path while buffer is alive.
    if (found && found->pw_dir) home = found->pw_dir;
    else home.clear();
    return home.is_absolute() ? home : std::filesystem::path();
}
}  // namespace

int Preferences::getInt(const std::string& key, int defaultValue) { return store().getInt(key, defaultValue); }
float Preferences::getFloat(const std::string& key, float defaultValue) { return store().getFloat(key, defaultValue); }
std::string Preferences::getString(const std::string& key, const std::string& defaultValue) {
    return store().getString(key, defaultValue);
}
void Preferences::setInt(const std::string& key, int value) { store().setInt(key, value); }
void Preferences::setFloat(const std::string& key, float value) { store().setFloat(key, value); }
void Preferences::setString(const std::string& key, const std::string& value) { store().setString(key, value); }
bool Preferences::hasKey(const std::string& key) { return store().hasKey(key); }
void Preferences::deleteKey(const std::string& key) { store().deleteKey(key); }
void Preferences::deleteAll() { store().deleteAll(); }
bool Preferences::save() { return store().save(); }

void Preferences::setDataDirectory(const std::filesystem::path& path) {
    directorySetting() = path;
    // Only an existing store is reloaded; one created later reads the setting itself. It is given
    // dataDirectory() rather than path, because an empty path must first resolve to the default.
    if (Engine* e = Engine::currentOrNull())
        if (auto* s = e->findService<PreferencesStore>()) s->reload(dataDirectory());
}

std::filesystem::path Preferences::dataDirectory() {
    if (!directorySetting().empty()) return directorySetting();
    std::filesystem::path p = fromEnvironment("MELEE_DATA_DIR");
    // Unlike the XDG and home paths, this one may be relative.
    if (!p.empty()) return p;
    // Relative XDG paths are invalid by that convention and ignored.
    p = fromEnvironment("XDG_DATA_HOME");
    if (!p.empty() && p.is_absolute()) return p / "melee-game";
    p = homeDirectory();
    if (!p.empty()) return p / ".local" / "share" / "melee-game";
    return {};  // none known: the store keeps its values in memory only
}

std::filesystem::path Preferences::filePath() { return store().filePath(); }

void Preferences::setFailBeforeRenameForTesting(bool fail) { store().setFailBeforeRenameForTesting(fail); }

}  // namespace platform
