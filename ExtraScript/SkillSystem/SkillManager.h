#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "ExtraScript/SkillSystem/SkillData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// The one store of unlocked skills: persists across scene loads, reads "PLAYER_SKILLS" once at creation and
/// rewrites it on every new unlock. A later manager destroys its whole object at creation.
class SkillManager : public platform::Component {
public:
    /// The first manager created; a destroyed one reads absent.
    static inline platform::Ref<SkillManager> Instance;

    void onCreate() override;

    /// Whether the skill's id is unlocked (exact, case-sensitive).
    bool IsUnlocked(const SkillData* skill);
    /// Adds the skill's id; only a new id rewrites the stored preference.
    void Unlock(const SkillData* skill);

private:
    // The JSON record of the stored preference.
    struct Wrapper {
        std::vector<std::string> ids;
        explicit Wrapper(const std::vector<std::string>& set) : ids(set) {}
    };

    static constexpr const char* SAVE_KEY = "PLAYER_SKILLS";

    bool contains(std::string_view id) const;
    void Load();
    void Save();

    // Insertion-ordered: that order is the order written to the preference.
    std::vector<std::string> unlocked;
    SetupWarnings warnings_;
};
