#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Persistent singleton that applies the stored graphics quality level, or on a first run picks one from the
/// device memory and stores it. Menu buttons switch among four presets.
class QualityManager : public platform::Component {
public:
    /// The surviving instance.
    static inline platform::Ref<QualityManager> Instance;

    /// Applies, stores and writes out the level; an index outside the project's levels warns and changes nothing.
    void SetQuality(int qualityIndex);
    void SetPerformance() { SetQuality(0); }
    void SetBalanced() { SetQuality(1); }
    void SetQualityMode() { SetQuality(2); }
    void SetSuperQuality() { SetQuality(3); }
    /// The level of the memory bands, then SetQuality.
    void AutoDetect();
    int GetCurrentQuality() const;
    /// Name of the current level ("" should the engine's index lie outside the names).
    std::string GetCurrentQualityName() const;

    void onCreate() override;
    bool callOperation(std::string_view name) override;

private:
    static constexpr const char* QUALITY_KEY = "QualityLevel";

    void LoadQuality();
    static int levelForMemory(int megabytes);
    static bool isLevel(int index);
};
