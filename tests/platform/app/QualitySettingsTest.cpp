/*
 * Checks the quality level, its list of names and the vertical sync count, which are reached
 * through static calls but belong to the current engine. A level out of range is refused with a
 * warning, while a sync count out of range is clamped.
 */
#include <gtest/gtest.h>

#include "platform/app/QualitySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

TEST(QualitySettings, DefaultsAndBounds) {
    Engine e;
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
    QualitySettings::setQualityLevel(5, false);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    EXPECT_FALSE(QualitySettings::lastApplyExpensiveChanges());
    // With the second argument left out, the expensive changes count as applied.
    QualitySettings::setQualityLevel(0);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    EXPECT_TRUE(QualitySettings::lastApplyExpensiveChanges());
    // -1 and 6 lie just outside the valid 0..5. The calls pass false, so the flag staying true
    // shows that a refused call does not touch it either.
    for (int bad : {-1, 6, 100}) {
        LogCapture log;
        QualitySettings::setQualityLevel(bad, false);
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"QualitySettings: quality level " + std::to_string(bad) +
                                                           " is outside the 6 levels; nothing changed."});
        EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
        EXPECT_TRUE(QualitySettings::lastApplyExpensiveChanges());
    }
}

TEST(QualitySettings, ShorterListMovesTheLevelInside) {
    Engine e;
    QualitySettings::setQualityLevel(5);
    QualitySettings::setNames({"Performance", "Balanced", "Quality", "Super"});
    // Level 5 does not exist among four names, so it drops to the last one, 3. Level 4 is then
    // refused like any other bad index.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
    LogCapture log;
    QualitySettings::setQualityLevel(4);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
}

TEST(QualitySettings, VSyncCountIsClampedAndStateIsPerEngine) {
    {
        Engine e;
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
        QualitySettings::setVSyncCount(9);
        EXPECT_EQ(QualitySettings::vSyncCount(), 4);
        QualitySettings::setVSyncCount(-1);
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
        QualitySettings::setVSyncCount(1);
        QualitySettings::setQualityLevel(4);
    }
    Engine e;
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
}
