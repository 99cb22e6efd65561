/*
 * Checks how SkillManager keeps the set of unlocked skill ids, stores it as JSON under one
 * preferences key and reads it back at start-up. Unlocks go in through the component, and the
 * tests read the stored text directly to see exactly what was written and when. Restarting the
 * engine on the same directory exercises the path through the file, while scene destruction shows
 * that the first manager persists and remains the shared instance.
 */
#include "ExtraScript/SkillSystem/SkillManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataDirectory.h"

using namespace platform;

namespace {
const SkillData dash{"dash", "Dash"};
const SkillData kick{"kick", "Kick"};
const SkillData jump{"jump", "Jump"};
}  // namespace

// Each test gets its own preferences directory; restarting means destroying the engine (the program's end) and
// creating a new one on the same directory.
class SkillManagerTest : public ::testing::Test {
protected:
    LogCapture log;
    TempDataDirectory dir;
    // Declared last and so destroyed first: the preferences are written out when the engine ends,
    // while the directory still exists.
    std::optional<Engine> engine{std::in_place};

    // The frame lets the manager start, so on return the stored ids are loaded and Instance is
    // set. A second call on the same engine would return a reference to a manager already
    // destroyed as a duplicate.
    SkillManager& addManager(const char* name = "Skills") {
        auto& m = engine->createObject(name).addComponent<SkillManager>();
        engine->frame(0.02f);
        return m;
    }
    // References taken from the earlier engine dangle after this, so tests must fetch the manager
    // again.
    void restart() {
        engine.reset();
        engine.emplace();
    }
    std::string stored() { return Preferences::getString("PLAYER_SKILLS", "<absent>"); }
};

TEST_F(SkillManagerTest, FirstRunHasNothingUnlockedAndNoKey) {
    auto& m = addManager();
    EXPECT_FALSE(m.IsUnlocked(&dash));
    EXPECT_FALSE(Preferences::hasKey("PLAYER_SKILLS"));
    EXPECT_TRUE(SkillManager::Instance.get() == &m);
    EXPECT_TRUE(m.gameObject().persistent());
}

TEST_F(SkillManagerTest, UnlocksAreStoredInOrderAndARepeatWritesNothing) {
    auto& m = addManager();
    m.Unlock(&dash);
    EXPECT_EQ(stored(), R"({"ids":["dash"]})");
    m.Unlock(&kick);
    EXPECT_EQ(stored(), R"({"ids":["dash","kick"]})");
    // A repeat must not rewrite: a marker value survives it.
    Preferences::setString("PLAYER_SKILLS", "marker");
    m.Unlock(&dash);
    EXPECT_EQ(stored(), "marker");
    EXPECT_TRUE(m.IsUnlocked(&dash));
    EXPECT_TRUE(m.IsUnlocked(&kick));
}

TEST_F(SkillManagerTest, IdsAreTheKeyExactlyAsWritten) {
    auto& m = addManager();
    // Same id in a different object: the id decides, not the address or display name. The other
    // one differs just in letter case and counts as another skill.
    const SkillData dashCopy{"dash", "Another dash asset"};
    const SkillData upperDash{"Dash", "Dash"};
    m.Unlock(&dashCopy);
    EXPECT_TRUE(m.IsUnlocked(&dash));
    EXPECT_FALSE(m.IsUnlocked(&upperDash));
}

TEST_F(SkillManagerTest, SkillsSurviveARestartThroughTheFile) {
    addManager().Unlock(&kick);
    SkillManager::Instance->Unlock(&dash);
    restart();  // the store writes itself out when the engine ends
    auto& m = addManager();
    EXPECT_TRUE(m.IsUnlocked(&kick));
    EXPECT_TRUE(m.IsUnlocked(&dash));
    EXPECT_FALSE(m.IsUnlocked(&jump));
    m.Unlock(&jump);
    // The order of unlocking survives the restart, and the new id is appended rather than sorted
    // in.
    EXPECT_EQ(stored(), R"({"ids":["kick","dash","jump"]})");
}

TEST_F(SkillManagerTest, RepeatedStoredIdsCollapseAtTheirFirstPlace) {
    Preferences::setString("PLAYER_SKILLS", R"({ "ids" : ["kick", "dash", "kick"] })");
    auto& m = addManager();
    // Unlocking a new skill forces a write, which makes the loaded set visible in the stored text.
    m.Unlock(&jump);
    EXPECT_EQ(stored(), R"({"ids":["kick","dash","jump"]})");
}

TEST_F(SkillManagerTest, UnreadableStoredTextLeavesTheSetEmptyUntilTheNextUnlockReplacesIt) {
    // The texts cover invalid JSON, an ids value that is no array, a missing ids member, a
    // top-level array, a non-string element and a cut-off text. One bad element discards the whole
    // list, so even the valid "dash" beside the 1 is not unlocked.
    for (const char* text : {"not json", R"({"ids":"dash"})", R"({"other":["dash"]})", R"(["dash"])",
                             R"({"ids":["dash",1]})", R"({"ids":["dash")"}) {
        SCOPED_TRACE(text);
        // The restart comes first, so the new manager reads this text and not the set left by the
        // previous case.
        restart();
        Preferences::setString("PLAYER_SKILLS", text);
        auto& m = addManager();
        EXPECT_TRUE(SkillManager::Instance.get() == &m);
        EXPECT_FALSE(m.IsUnlocked(&dash));
        // Loading leaves unreadable text in place; it is replaced by the next unlock.
        EXPECT_EQ(stored(), text);
        m.Unlock(&kick);
        EXPECT_EQ(stored(), R"({"ids":["kick"]})");
    }
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(SkillManagerTest, ALaterManagerDestroysItsWholeObjectAndTheFirstSurvivesTheSceneLoad) {
    auto& first = addManager("First");
    first.Unlock(&dash);
    engine->destroyScene();
    // Built by hand rather than through addManager, since the frame destroys this manager and the
    // test needs its object and sibling first.
    auto& later = engine->createObject("Later");
    later.addComponent<SkillManager>();
    struct Sibling : Component {};
    later.addComponent<Sibling>();
    // A Ref can be asked whether its object still lives, where a plain reference would dangle.
    Ref<GameObject> laterRef(later);
    engine->frame(0.02f);
    EXPECT_FALSE(laterRef.alive());
    EXPECT_TRUE(SkillManager::Instance.get() == &first);
    EXPECT_TRUE(SkillManager::Instance->IsUnlocked(&dash));
    engine->frame(0.02f);
    EXPECT_TRUE(engine->findObjectsOfType<Sibling>().empty());
}

TEST_F(SkillManagerTest, MissingSkillWarnsOnceAndDoesNothing) {
    auto& m = addManager();
    EXPECT_FALSE(m.IsUnlocked(nullptr));
    m.Unlock(nullptr);
    EXPECT_FALSE(Preferences::hasKey("PLAYER_SKILLS"));
    // Both calls with a null skill share one warning.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.warnings()[0], "SkillManager: 'skill' is not set; IsUnlocked without a skill answers false.");
}
