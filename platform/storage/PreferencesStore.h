#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/EngineService.h"

namespace platform {

class AtomicFile;

/// The engine's key-value store behind Preferences: integers, floats and strings by key, kept in one JSON file.
/// Loaded when the service is created (first use in an engine); written out by save() and, when it holds
/// unsaved changes, when the engine is destroyed.
class PreferencesStore : public EngineService {
public:
    /// Loads from Preferences::dataDirectory().
    explicit PreferencesStore(Engine& engine);
    /// Saves when there are unsaved changes (the program's normal end).
    ~PreferencesStore() override;

    /// Drops the values in memory (unsaved changes too) and loads the file of `directory`. A missing file gives an
    /// empty store. A link to a regular file is followed. An unreadable file gives one warning, is renamed to
    /// "<file>.corrupt-<n>" (the next unused number; the newest keptCorruptFiles are kept, older ones removed)
    /// and the store starts empty; a directory or other non-regular entry at that name, or a link to one or to
    /// an unreadable file, is left in place with one warning and the store starts empty (and no save replaces
    /// it). Leftover temporary files of saves are removed while no save runs. An empty `directory` (no data
    /// directory known) gives one warning: the store then lives in memory only and every save fails.
    void reload(const std::filesystem::path& directory);
    /// Under a lock on the file's directory shared with other processes: reads the file again, applies the keys
    /// this store set or deleted since it loaded or last saved (after a deleteAll, replaces everything) and
    /// writes the result atomically (temporary file beside the file, fsync, rename over it, directory fsync); a
    /// link to the file stays a link. The store then holds what it wrote. False, with one warning, when it
    /// fails; the previous file is then untouched.
    bool save();

    /// The stored value, or defaultValue when the key is absent or holds another kind.
    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    std::string getString(std::string_view key, const std::string& defaultValue) const;
    /// Sets the key to a value of that kind (replacing a value of any kind). A float that is not finite is refused
    /// with a warning, since the file could not keep it.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    /// How many moved-aside unreadable files are kept.
    static constexpr std::size_t keptCorruptFiles = 5;

    /// Where the store is loaded from and saved to; empty when no data directory is known.
    const std::filesystem::path& filePath() const { return file_; }
    /// True when the store changed since it was loaded or last saved.
    bool hasUnsavedChanges() const { return dirty_; }
    /// Makes saves fail just before the rename (tests show that the previous file stays intact).
    void setFailBeforeRenameForTesting(bool fail);
    /// Called in each save between the temporary's creation and the rename; false fails the save there.
    void setBeforeRenameForTesting(std::function<bool()> hook) { beforeRename_ = std::move(hook); }

private:
    using Value = std::variant<int, float, std::string>;

    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    bool moveAside(const AtomicFile& entry, std::filesystem::path& aside, std::string& error) const;
    void removeLeftoverTemporaryFiles(const AtomicFile& entry) const;
    void setValue(std::string_view key, Value value);
    bool saveLocked(std::string& error);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    Values values_;
    // What this store set (a value) or deleted (nothing) since it loaded or last saved; replaceAll_ after a
    // deleteAll: what is on disk goes.
    std::map<std::string, std::optional<Value>, std::less<>> changes_;
    bool replaceAll_ = false;
    // The file's text as this store last read or wrote it: a save that finds it again need not parse it.
    std::optional<std::string> seen_;
    bool dirty_ = false;
    std::function<bool()> beforeRename_;
};

}  // namespace platform
