/*
 * Checks how a quality level is chosen, applied, stored and written to disk. On creation a valid
 * stored level wins; otherwise the level comes from the device's memory and is saved. Tests must
 * therefore set the memory size and the stored preference before they spawn the component. Results
 * are read from the global quality settings, the preferences, the saved file and the log, and the
 * last test covers the single instance across scene loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "ExtraScript/QualityManager.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/SceneManager.h"
#include "platform/app/SystemInfo.h"
#include "platform/storage/Preferences.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class QualityManagerTest : public EngineFixture {
protected:
    // The four names give valid levels 0 to 3 and must be set before a spawn, which already picks
    // a level and logs its name.
    QualityManagerTest() { QualitySettings::setNames({"Performance", "Balanced", "Quality", "Super"}); }

    QualityManager& spawn(const std::string& name = "quality") {
        auto& q = make(name).addComponent<QualityManager>();
        // Finishes creation without running a frame; the tests then look at the level at once, so
        // it has to be chosen by this point.
        engine.flushCreation();
        return q;
    }
    std::string savedFile() const {
        std::ifstream in(dataDir.file());
        std::stringstream s;
        // If the file does not exist nothing is copied and the result is an empty string, so a
        // search for the key simply fails.
        s << in.rdbuf();
        return s.str();
    }
};
}  // namespace

struct Band {
    int memory, level;
    const char* name;
};
// Cases print as their settings, not as raw bytes.
void PrintTo(const Band& c, std::ostream* os) { *os << c.memory << " MB"; }
class QualityBandTest : public QualityManagerTest, public ::testing::WithParamInterface<Band> {};

TEST_P(QualityBandTest, FirstRunChoosesFromMemoryStoresWritesOutAndLogs) {
    SystemInfo::setSystemMemorySize(GetParam().memory);
    spawn();
    EXPECT_EQ(QualitySettings::getQualityLevel(), GetParam().level);
    EXPECT_EQ(Preferences::getInt("QualityLevel", -1), GetParam().level);
    EXPECT_NE(savedFile().find("\"QualityLevel\""), std::string::npos);
    EXPECT_EQ(log.infos(), std::vector<std::string>{std::string("Quality Changed To: ") + GetParam().name});
}

// The cases sit on both sides of each limit, and the upper limit belongs to the lower band: 2000
// is still level 0 and 6000 still level 1.
INSTANTIATE_TEST_SUITE_P(MemoryBands, QualityBandTest,
                         ::testing::Values(Band{2000, 0, "Performance"}, Band{2001, 1, "Balanced"},
                                           Band{6000, 1, "Balanced"}, Band{6001, 2, "Quality"}));

TEST_F(QualityManagerTest, StoredLevelIsAppliedSilentlyWhateverTheMemory) {
    Preferences::setInt("QualityLevel", 3);
    SystemInfo::setSystemMemorySize(1000);
    // Starts from another level with the expensive changes off, so both expectations below can be
    // met only by the stored level being applied. A memory of 1000 would have given 0.
    QualitySettings::setQualityLevel(0, false);
    spawn();
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
    EXPECT_TRUE(QualitySettings::lastApplyExpensiveChanges());
    EXPECT_TRUE(log.entries().empty());
    // Setting the preference alone writes no file, and applying a stored level must not write one
    // either.
    EXPECT_FALSE(std::filesystem::exists(dataDir.file()));
}

TEST_F(QualityManagerTest, StoredLevelOutsideTheListIsIgnoredAndChosenAsOnAFirstRun) {
    Preferences::setInt("QualityLevel", 9);
    // 4000 lies in the middle band, so the fallback is level 1, which also replaces the bad 9 in
    // the preferences.
    SystemInfo::setSystemMemorySize(4000);
    spawn();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"QualityManager: stored quality level 9 is outside the 4 "
                                                       "levels; choosing from device memory."});
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
    EXPECT_EQ(Preferences::getInt("QualityLevel", -1), 1);
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Quality Changed To: Balanced"});
}

TEST_F(QualityManagerTest, PresetsAndAutoDetectApplyStoreAndWriteOut) {
    SystemInfo::setSystemMemorySize(8000);
    auto& q = spawn();
    q.SetSuperQuality();
    EXPECT_EQ(q.GetCurrentQuality(), 3);
    EXPECT_EQ(q.GetCurrentQualityName(), "Super");
    EXPECT_NE(savedFile().find("\"QualityLevel\""), std::string::npos);
    EXPECT_TRUE(q.callOperation("SetPerformance"));
    EXPECT_EQ(Preferences::getInt("QualityLevel", -1), 0);
    // Detection looks at the memory again and ignores the 0 just stored: 8000 is above 6000, so
    // the level becomes 2.
    q.AutoDetect();
    EXPECT_EQ(q.GetCurrentQuality(), 2);
    EXPECT_EQ(Preferences::getInt("QualityLevel", -1), 2);
    EXPECT_EQ(log.infos().back(), "Quality Changed To: Quality");
}

TEST_F(QualityManagerTest, IndexOutsideTheLevelsWarnsAndChangesNothing) {
    auto& q = spawn();
    q.SetBalanced();
    // Drops the lines logged by the spawn and the preset, so the closing check sees what the
    // refused calls logged.
    log.clear();
    // The nearest values outside the valid range 0 to 3, one on each side.
    for (int bad : {-1, 4}) {
        q.SetQuality(bad);
        EXPECT_EQ(log.warnings().back(), "QualityManager: quality level " + std::to_string(bad) +
                                             " is outside the 4 levels; nothing changed.");
    }
    EXPECT_EQ(q.GetCurrentQuality(), 1);
    EXPECT_EQ(Preferences::getInt("QualityLevel", -1), 1);
    EXPECT_TRUE(log.infos().empty());
}

TEST_F(QualityManagerTest, SurvivesSceneLoadsAndALaterDuplicateRemovesItsObject) {
    SceneManager::setBuildList({
        {"First", [](Engine& e) { e.createObject("quality").addComponent<QualityManager>(); }},
        {"Second", [](Engine& e) {
             auto& dup = e.createObject("quality-again");
             dup.addComponent<QualityManager>();
             e.createObject("scenery");
         }},
    });
    SceneManager::loadScene("First");
    ASSERT_TRUE(QualityManager::Instance);
    // Kept to prove later that the same component is still the instance, not a new one that took
    // its place.
    Ref<QualityManager> first = QualityManager::Instance;
    QualityManager::Instance->SetQualityMode();
    SceneManager::loadScene("Second");
    // Gives the duplicate's removal a frame to finish before the objects are looked up.
    step();
    EXPECT_TRUE(QualityManager::Instance == first);
    EXPECT_NE(engine.find("quality"), nullptr);
    EXPECT_EQ(engine.find("quality-again"), nullptr);
    // The scenery shows that the second scene did load and that the duplicate took away just its
    // own object. The level stays at the 2 set in the first scene.
    EXPECT_NE(engine.find("scenery"), nullptr);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
}
