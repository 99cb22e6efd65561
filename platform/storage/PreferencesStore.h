#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/EngineService.h"

namespace platform {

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
    /// empty store. An unreadable file gives one warning, is renamed to "<file>.corrupt-<n>" (the next unused
    /// number; the newest keptCorruptFiles are kept, older ones removed) and the store starts empty; a directory or
    /// other non-regular entry, or a link, at that name is left in place with one warning and the store starts
    /// empty. Temporary files of writers that are no longer running are removed.
    void reload(const std::filesystem::path& directory);
    /// Writes the whole store atomically (temporary file in the same directory, fsync, rename over the old file).
    /// False, with one warning, when it fails; the previous file is then untouched.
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

    /// Where the store is loaded from and saved to.
    const std::filesystem::path& filePath() const { return file_; }
    /// True when the store changed since it was loaded or last saved.
    bool hasUnsavedChanges() const { return dirty_; }
    /// Makes saves fail just before the rename (tests show that the previous file stays intact).
    void setFailBeforeRenameForTesting(bool fail) { failBeforeRename_ = fail; }

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    bool moveAside(std::filesystem::path& aside, std::string& error) const;
    void removeLeftoverTemporaryFiles() const;
    void setValue(std::string_view key, Value value);
    bool writeFile(const std::string& text, std::string& error) const;

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool failBeforeRename_ = false;
};

}  // namespace platform
