#pragma once

namespace platform {

/// The device as the game sees it. Values are settings, so tests and the demo choose the device.
class SystemInfo {
public:
    /// The environment variable that gives the device memory when nothing set it.
    static constexpr const char* kMemoryVariable = "MELEE_DEVICE_MEMORY_MB";

    /// System memory in megabytes: the value set for this engine, else $MELEE_DEVICE_MEMORY_MB (decimal digits
    /// only, at least 1), else 4096. A value that is set but not such a number gives 4096 and one warning an engine.
    static int systemMemorySize();
    /// Sets the memory size for the current engine; a value <= 0 goes back to the environment or default.
    static void setSystemMemorySize(int megabytes);
};

}  // namespace platform
