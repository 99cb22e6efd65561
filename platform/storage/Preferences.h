#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// Stored preferences of the current engine: integers, floats and strings by key that survive restarts.
/// Each engine has its own PreferencesStore, loaded from the data directory at first use and saved by save()
/// and when the engine is destroyed (the program's normal end). Main thread only.
class Preferences {
public:
    /// File name of the store inside the data directory.
    static constexpr const char* fileName = "preferences.json";

    /// The value of key, or defaultValue when it is absent or holds another kind.
    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    /// Sets key to a value of that kind, replacing any previous value; kept in memory until the next save.
    static void setInt(const std::string& key, int value);
    /// A float that is not finite is refused with a warning.
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    /// Writes the store to its file now, atomically, keeping what other processes stored there since (only the
    /// keys this engine set or deleted are applied); false (with one warning) on failure.
    static bool save();

    /// Directory of the store for every engine from now on (process-wide); an empty path goes back to the
    /// default. A store already loaded in the current engine is reloaded from there (unsaved changes dropped).
    static void setDataDirectory(const std::filesystem::path& path);
    /// The directory in use: the one set, else $MELEE_DATA_DIR, else $XDG_DATA_HOME/melee-game (when absolute),
    /// else <home>/.local/share/melee-game with the home from $HOME (when absolute) or the user database. Empty
    /// variables count as unset. An empty path when no home is known: the store then keeps its values in memory.
    static std::filesystem::path dataDirectory();
    /// The file of the current engine's store.
    static std::filesystem::path filePath();
    /// Makes the current engine's saves fail just before the rename (tests).
    static void setFailBeforeRenameForTesting(bool fail);
};

}  // namespace platform
