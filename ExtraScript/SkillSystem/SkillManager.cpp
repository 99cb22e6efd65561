#include "ExtraScript/SkillSystem/SkillManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/Preferences.h"

using platform::Preferences;

void SkillManager::onCreate() {
    if (Instance) {
        gameObject().engine().destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().setPersistent(true);
    Load();
}

bool SkillManager::IsUnlocked(const SkillData* skill) {
    if (!warnings_.require(skill != nullptr, "SkillManager", "skill", "IsUnlocked without a skill answers false"))
        return false;
    return contains(skill->id);
}

void SkillManager::Unlock(const SkillData* skill) {
    if (!warnings_.require(skill != nullptr, "SkillManager", "skill", "Unlock without a skill does nothing")) return;
    if (contains(skill->id)) return;
    unlocked.push_back(skill->id);
    Save();
}

bool SkillManager::contains(std::string_view id) const {
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

void SkillManager::Load() {
    if (!Preferences::hasKey(SAVE_KEY)) return;
    auto ids = platform::JsonRecord::readStringList(Preferences::getString(SAVE_KEY), "ids");
    // Text of another form leaves the set empty; it stays stored until the next new unlock replaces it.
    if (!ids) return;
    unlocked.clear();
    for (auto& id : *ids)
        if (!contains(id)) unlocked.push_back(std::move(id));
}

void SkillManager::Save() {
    Wrapper record(unlocked);
    // The store writes itself out at its own times (explicit saves, the program's end).
    Preferences::setString(SAVE_KEY, platform::JsonRecord::writeStringList("ids", record.ids));
}
