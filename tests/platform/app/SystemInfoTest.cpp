#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/app/SystemInfo.h"
#include "platform/core/Engine.h"

using namespace platform;

TEST(SystemInfo, SettingThenEnvironmentThenDefault) {
    std::optional<std::string> old;
    if (const char* v = ::getenv("MELEE_DEVICE_MEMORY_MB")) old = v;
    ::unsetenv("MELEE_DEVICE_MEMORY_MB");
    {
        Engine e;
        EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
        for (const char* bad : {"", "abc", "12x", "-5", "0"}) {
            ::setenv("MELEE_DEVICE_MEMORY_MB", bad, 1);
            EXPECT_EQ(SystemInfo::systemMemorySize(), 4096) << bad;
        }
        ::setenv("MELEE_DEVICE_MEMORY_MB", "2000", 1);
        EXPECT_EQ(SystemInfo::systemMemorySize(), 2000);
        SystemInfo::setSystemMemorySize(6001);
        EXPECT_EQ(SystemInfo::systemMemorySize(), 6001);
        SystemInfo::setSystemMemorySize(0);
        EXPECT_EQ(SystemInfo::systemMemorySize(), 2000);
        SystemInfo::setSystemMemorySize(1024);
    }
    {
        Engine e;
        EXPECT_EQ(SystemInfo::systemMemorySize(), 2000);  // the setting went with the old engine
    }
    if (old) ::setenv("MELEE_DEVICE_MEMORY_MB", old->c_str(), 1);
    else ::unsetenv("MELEE_DEVICE_MEMORY_MB");
}
