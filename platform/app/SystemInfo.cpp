#include "platform/app/SystemInfo.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/AppSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr int kDefaultMemoryMb = 4096;

AppSettings& settings() { return Engine::current("SystemInfo").service<AppSettings>(); }

// Decimal digits only (leading zeros allowed, read as decimal), at least 1 and within int; otherwise 0.
int megabytes(const char* v) {
    int mb = 0;
    const char* end = v + std::strlen(v);
    auto [p, ec] = std::from_chars(v, end, mb);
    return ec == std::errc() && p == end && mb > 0 ? mb : 0;
}

// The value as one short line of text: control characters would break the log line, a long value floods it.
std::string shown(const char* v) {
    std::string out;
    for (const char* c = v; *c && out.size() < 40; ++c)
        out += static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f ? '?' : *c;
    if (std::strlen(v) > 40) out += "...";
    return out;
}
}  // namespace

int SystemInfo::systemMemorySize() {
    AppSettings& s = settings();
    if (s.systemMemorySize > 0) return s.systemMemorySize;
    const char* v = std::getenv(kMemoryVariable);
    if (!v) return kDefaultMemoryMb;
    if (int mb = megabytes(v); mb > 0) return mb;
    if (!s.systemMemoryWarned) {
        s.systemMemoryWarned = true;
        Log::warning(std::string("SystemInfo: ") + kMemoryVariable + " is \"" + shown(v) +
                     "\", not a positive whole number of megabytes; using " + std::to_string(kDefaultMemoryMb) +
                     " MB.");
    }
    return kDefaultMemoryMb;
}

void SystemInfo::setSystemMemorySize(int megabytes) { settings().systemMemorySize = megabytes > 0 ? megabytes : 0; }

}  // namespace platform
