/*
 * Checks where the memory size comes from: a value set on the engine wins, then the
 * MELEE_DEVICE_MEMORY_MB environment variable, then 4096. The variable belongs to the whole
 * process, so each test saves it first and puts it back at the end, while the set value ends with
 * its engine.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/app/SystemInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

TEST(SystemInfo, SettingThenEnvironmentThenDefault) {
    // A copy, because the pointer from getenv may become invalid once the variable changes. Empty
    // optional means the variable was not set, which is not the same as set to an empty string.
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
        // Zero removes the set value, so the 2000 from the environment shows again.
        SystemInfo::setSystemMemorySize(0);
        EXPECT_EQ(SystemInfo::systemMemorySize(), 2000);
        // Left in place on purpose for the next engine, which must not see it.
        SystemInfo::setSystemMemorySize(1024);
    }
    {
        Engine e;
        EXPECT_EQ(SystemInfo::systemMemorySize(), 2000);  // the setting went with the old engine
    }
    if (old) ::setenv("MELEE_DEVICE_MEMORY_MB", old->c_str(), 1);
    else ::unsetenv("MELEE_DEVICE_MEMORY_MB");
}

TEST(SystemInfo, AnEnvironmentValueThatIsNotAPositiveWholeNumberIsOneWarningAndTheDefault) {
    std::optional<std::string> old;
    if (const char* v = ::getenv("MELEE_DEVICE_MEMORY_MB")) old = v;
    struct Case {
        std::string value;
        int megabytes;
        std::optional<std::string> shown;  // as the warning quotes it; none: no warning
    };
    // The limits are those of a 32-bit int: 2147483647 is taken and one more is refused. In the
    // quoted text a line break becomes "?", and 50 characters are cut to 40 plus "...". Leading
    // zeros do not mean octal, so "010" is 10 and not 8.
    const std::vector<Case> cases{
        {"abc", 4096, "abc"},
        {"-5", 4096, "-5"},
        {"1e3", 4096, "1e3"},
        {"", 4096, ""},
        {"0", 4096, "0"},
        {"-0", 4096, "-0"},
        {"+2000", 4096, "+2000"},
        {" 2000", 4096, " 2000"},
        {"2000 ", 4096, "2000 "},
        {"2000.0", 4096, "2000.0"},
        {"0x800", 4096, "0x800"},
        {"2147483648", 4096, "2147483648"},
        {"99999999999999999999", 4096, "99999999999999999999"},
        {"20\n00", 4096, "20?00"},
        {std::string(50, '7'), 4096, std::string(40, '7') + "..."},
        // Whole numbers: taken as they are, leading zeros read as decimal.
        {"2000", 2000, std::nullopt},
        {"02000", 2000, std::nullopt},
        {"010", 10, std::nullopt},
        {"1", 1, std::nullopt},
        {"2147483647", 2147483647, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("MELEE_DEVICE_MEMORY_MB=\"" + c.value + "\"");
        ::setenv("MELEE_DEVICE_MEMORY_MB", c.value.c_str(), 1);
        // Each case gets its own engine and its own log capture, so the warning of an earlier case
        // is not counted in this one.
        Engine e;
        LogCapture log;
        EXPECT_EQ(SystemInfo::systemMemorySize(), c.megabytes);
        EXPECT_EQ(SystemInfo::systemMemorySize(), c.megabytes);  // read again: still one warning
        std::vector<std::string> want;
        if (c.shown)
            want.push_back("SystemInfo: MELEE_DEVICE_MEMORY_MB is \"" + *c.shown +
                           "\", not a positive whole number of megabytes; using 4096 MB.");
        EXPECT_EQ(log.warnings(), want);
    }
    if (old) ::setenv("MELEE_DEVICE_MEMORY_MB", old->c_str(), 1);
    else ::unsetenv("MELEE_DEVICE_MEMORY_MB");
}
