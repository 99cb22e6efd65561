#include "platform/app/SystemInfo.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/app/AppSettings.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
AppSettings& settings() { return Engine::current("SystemInfo").service<AppSettings>(); }

int fromEnvironment() {
    const char* v = std::getenv("MELEE_DEVICE_MEMORY_MB");
    if (!v) return 0;
    int mb = 0;
    const char* end = v + std::strlen(v);
    auto [p, ec] = std::from_chars(v, end, mb);
    return ec == std::errc() && p == end && mb > 0 ? mb : 0;
}
}  // namespace

int SystemInfo::systemMemorySize() {
    if (int set = settings().systemMemorySize; set > 0) return set;
    if (int env = fromEnvironment(); env > 0) return env;
    return 4096;
}

void SystemInfo::setSystemMemorySize(int megabytes) { settings().systemMemorySize = megabytes > 0 ? megabytes : 0; }

}  // namespace platform
