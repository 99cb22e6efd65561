#pragma once
#include <string>
#include <vector>

namespace platform {

/// Graphics quality levels of the current engine: a list of names and the current index. Headless: the level is
/// recorded, nothing is rendered differently.
class QualitySettings {
public:
    /// The level names, index 0 first (default: "Very Low", "Low", "Medium", "High", "Very High", "Ultra").
    static const std::vector<std::string>& names();
    /// Replaces the list (tests, project settings); a current level beyond the new list moves to its last level.
    static void setNames(std::vector<std::string> names);
    /// The current level index (default 2, "Medium").
    static int getQualityLevel();
    /// Makes index the current level; an index outside the list logs a warning and changes nothing.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    /// The flag of the last accepted setQualityLevel call (true before any).
    static bool lastApplyExpensiveChanges();
    /// Vertical sync count, 0..4 (0: off, the default); other values are clamped.
    static int vSyncCount();
    static void setVSyncCount(int count);
};

}  // namespace platform
