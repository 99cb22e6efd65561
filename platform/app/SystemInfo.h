#pragma once

namespace platform {

/// The device as the game sees it. Values are settings, so tests and the demo choose the device.
class SystemInfo {
public:
    /// System memory in megabytes: the value set for this engine, else $MELEE_DEVICE_MEMORY_MB (a positive
    /// integer), else 4096.
    static int systemMemorySize();
    /// Sets the memory size for the current engine; a value <= 0 goes back to the environment or default.
    static void setSystemMemorySize(int megabytes);
};

}  // namespace platform
