#include <gtest/gtest.h>
#include <limits.h>

#include "platform/storage/AtomicFile.h"

using platform::AtomicFile;

TEST(AtomicFile, TemporaryNamesFitAFileNameAndAreCutOnlyBetweenCharacters) {
    const std::string threeBytes = "\xE6\x97\xA5";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"preferences.json", "preferences.json.tmp-"},
        {std::string(240, 'p'), std::string(240, 'p') + ".tmp-"},
        {std::string(241, 'p'), std::string(240, 'p') + ".tmp-"},
        {std::string(238, 'p') + threeBytes + threeBytes, std::string(238, 'p') + ".tmp-"},
        {std::string(237, 'p') + threeBytes + "x", std::string(237, 'p') + threeBytes + ".tmp-"},
    };
    for (const auto& [name, prefix] : cases) {
        EXPECT_EQ(AtomicFile::temporaryPrefix(name), prefix) << name.size();
        EXPECT_LE(prefix.size() + AtomicFile::kMaxTemporaryDigits, static_cast<std::size_t>(NAME_MAX));
    }
}
