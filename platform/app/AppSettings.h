#pragma once
#include <string>
#include <vector>

#include "platform/core/EngineService.h"

namespace platform {

/// Per-engine state behind Application, QualitySettings and SystemInfo (a new engine starts from the defaults).
class AppSettings : public EngineService {
public:
    explicit AppSettings(Engine& engine);

    bool quitRequested = false;
    int targetFrameRate = -1;
    std::vector<std::string> qualityNames;
    int qualityLevel = 2;
    bool lastApplyExpensiveChanges = true;
    int vSyncCount = 0;
    /// 0 until set: SystemInfo then reads the environment or its default.
    int systemMemorySize = 0;
    /// The environment's memory size was not a number and has been reported (once an engine).
    bool systemMemoryWarned = false;
};

}  // namespace platform
