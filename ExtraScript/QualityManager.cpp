/*
 * Restores the graphics level at creation and keeps later choices in the preferences. The first
 * instance loads the stored index, or falls back to a level derived from device memory. Presets,
 * detection and the fallback pass through SetQuality, which checks the index, applies it and saves
 * it.
 */
#include "ExtraScript/QualityManager.h"

#include "platform/app/QualitySettings.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

using platform::Log;
using platform::Preferences;
using platform::QualitySettings;

void QualityManager::onCreate() {
    if (!Instance) {
        Instance = this;
        gameObject().setPersistent(true);
        LoadQuality();
        return;
    }
    // The whole game object goes, not just this component, so other components on a duplicate are
    // lost with it.
    gameObject().engine().destroy(gameObject());
}

int QualityManager::levelForMemory(int megabytes) {
    // Upper bounds are inclusive: 2000 gives 0, 2001 and 6000 give 1, 6001 gives 2. Level 3 is not
    // reached from memory.
    if (megabytes <= 2000) return 0;
    if (megabytes <= 6000) return 1;
    return 2;
}

bool QualityManager::isLevel(int index) {
    // An empty name list makes every index invalid.
    return index >= 0 && index < static_cast<int>(QualitySettings::names().size());
}

void QualityManager::LoadQuality() {
    if (Preferences::hasKey(QUALITY_KEY)) {
        int stored = Preferences::getInt(QUALITY_KEY, 0);
        if (isLevel(stored)) {
            // The index came from the preferences, so it is applied directly, without SetQuality's
            // second write and log line.
            QualitySettings::setQualityLevel(stored, true);
            return;
        }
        // The project's list may have shrunk since the level was stored: choose again as on a first run.
        Log::warning("QualityManager: stored quality level " + std::to_string(stored) + " is outside the " +
                     std::to_string(QualitySettings::names().size()) + " levels; choosing from device memory.");
    }
    // With two levels and 8000 MB the pick of 2 is refused by SetQuality and nothing is stored, so
    // the next start detects again.
    SetQuality(levelForMemory(platform::SystemInfo::systemMemorySize()));
}

void QualityManager::SetQuality(int qualityIndex) {
    if (!isLevel(qualityIndex)) {
        Log::warning("QualityManager: quality level " + std::to_string(qualityIndex) + " is outside the " +
                     std::to_string(QualitySettings::names().size()) + " levels; nothing changed.");
        return;
    }
    QualitySettings::setQualityLevel(qualityIndex, true);
    Preferences::setInt(QUALITY_KEY, qualityIndex);
    Preferences::save();
    Log::info("Quality Changed To: " + QualitySettings::names()[static_cast<std::size_t>(qualityIndex)]);
}

void QualityManager::AutoDetect() { SetQuality(levelForMemory(platform::SystemInfo::systemMemorySize())); }

int QualityManager::GetCurrentQuality() const { return QualitySettings::getQualityLevel(); }

std::string QualityManager::GetCurrentQualityName() const {
    int level = QualitySettings::getQualityLevel();
    return isLevel(level) ? QualitySettings::names()[static_cast<std::size_t>(level)] : std::string();
}

bool QualityManager::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<QualityManager, 5> ops{{{
        {"SetPerformance", &QualityManager::SetPerformance},
        {"SetBalanced", &QualityManager::SetBalanced},
        {"SetQualityMode", &QualityManager::SetQualityMode},
        {"SetSuperQuality", &QualityManager::SetSuperQuality},
        {"AutoDetect", &QualityManager::AutoDetect},
    }}};
    return ops.call(this, name);
}
