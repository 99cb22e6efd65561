/*
 * Reads and changes the quality fields in the current engine's AppSettings. The setters keep the
 * level within the name list and the sync count within its range, so the getters return stored
 * values unchecked.
 */
#include "platform/app/QualitySettings.h"

#include <algorithm>

#include "platform/app/AppSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
AppSettings& settings() { return Engine::current("QualitySettings").service<AppSettings>(); }
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return settings().qualityNames; }

void QualitySettings::setNames(std::vector<std::string> names) {
    AppSettings& s = settings();
    s.qualityNames = std::move(names);
    // The size is cast to int before subtracting, so an empty list gives -1, raised to 0, instead
    // of wrapping around. With three names and level 5, last is 2 and the level drops to 2; a
    // lower level stays.
    int last = std::max(0, static_cast<int>(s.qualityNames.size()) - 1);
    s.qualityLevel = std::min(s.qualityLevel, last);
}

int QualitySettings::getQualityLevel() { return settings().qualityLevel; }

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    AppSettings& s = settings();
    if (index < 0 || index >= static_cast<int>(s.qualityNames.size())) {
        Log::warning("QualitySettings: quality level " + std::to_string(index) + " is outside the " +
                     std::to_string(s.qualityNames.size()) + " levels; nothing changed.");
        return;
    }
    s.qualityLevel = index;
    s.lastApplyExpensiveChanges = applyExpensiveChanges;
}

bool QualitySettings::lastApplyExpensiveChanges() { return settings().lastApplyExpensiveChanges; }

int QualitySettings::vSyncCount() { return settings().vSyncCount; }

void QualitySettings::setVSyncCount(int count) { settings().vSyncCount = std::clamp(count, 0, 4); }

}  // namespace platform
