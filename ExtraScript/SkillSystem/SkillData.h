#pragma once
#include <string>

/// A skill asset. Scenes and tests own the assets; components refer to them by plain pointer.
struct SkillData {
    /// The key compared by the skill store and written into the stored skill list.
    std::string id;
    /// Shown to the player; no code reads it.
    std::string displayName;
};
