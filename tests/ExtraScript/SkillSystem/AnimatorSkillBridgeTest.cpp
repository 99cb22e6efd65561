/*
 * Checks the component that copies unlocked skills from the SkillManager into animator bools. The
 * fixture supplies a store and a player with an animator; each test adds a bridge with its list of
 * skill and bool pairs, and the bridge's first frame writes them. Later changes in the store reach
 * the animator through an explicit Refresh, so the order of unlock, bridge creation and frame
 * decides what a test sees.
 */
#include "ExtraScript/SkillSystem/AnimatorSkillBridge.h"

#include <gtest/gtest.h>

#include "ExtraScript/SkillSystem/SkillManager.h"
#include "platform/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace platform;

class AnimatorSkillBridgeTest : public EngineFixture {
protected:
    const SkillData dash{"dash", "Dash"};
    const SkillData kick{"kick", "Kick"};
    SkillManager& store = make("Skills").addComponent<SkillManager>();
    GameObject& player = make("Player");
    Animator& animator = player.addComponent<Animator>();

    // The list is filled after the component is added but before the next frame, which is when the
    // bridge first reads it.
    AnimatorSkillBridge& addBridge(GameObject& on, std::vector<AnimatorSkillParam> params) {
        auto& b = on.addComponent<AnimatorSkillBridge>();
        b.parameters = std::move(params);
        return b;
    }
};

TEST_F(AnimatorSkillBridgeTest, StartWritesEveryListedBoolFromTheStore) {
    // Both bools begin opposite to the store's answer, so each must really be written for the test
    // to pass.
    animator.setBool("CanDash", true);
    animator.setBool("CanKick", false);
    step();
    store.Unlock(&kick);
    addBridge(player, {{&dash, "CanDash"}, {&kick, "CanKick"}});
    step();
    EXPECT_FALSE(animator.getBool("CanDash")) << "overwrites the controller's default";
    EXPECT_TRUE(animator.getBool("CanKick"));
}

TEST_F(AnimatorSkillBridgeTest, ALaterUnlockShowsOnlyAfterRefresh) {
    auto& bridge = addBridge(player, {{&dash, "CanDash"}});
    step();
    store.Unlock(&dash);
    step();
    EXPECT_FALSE(animator.getBool("CanDash"));
    EXPECT_TRUE(bridge.callOperation("Refresh"));
    EXPECT_TRUE(animator.getBool("CanDash"));
}

TEST_F(AnimatorSkillBridgeTest, TheLaterEntryForTheSameBoolDecides) {
    step();
    store.Unlock(&dash);
    // Entries are written in list order: dash sets Move to true, then the locked kick sets it to
    // false.
    addBridge(player, {{&dash, "Move"}, {&kick, "Move"}});
    step();
    EXPECT_FALSE(animator.getBool("Move"));
}

TEST_F(AnimatorSkillBridgeTest, AnEmptyListSetsNothing) {
    addBridge(player, {});
    step();
    // Setting a bool creates the parameter, so hasParameter tells "never written" from "written as
    // false".
    EXPECT_FALSE(animator.hasParameter("CanDash"));
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(AnimatorSkillBridgeTest, ABridgeInASceneLoadedAfterUnlocksStartsWithThemTrue) {
    step();
    store.Unlock(&dash);
    // The store outlives the scene, but the fixture's player and animator do not, hence the new
    // pair below.
    engine.destroyScene();
    GameObject& next = make("Player");
    Animator& nextAnimator = next.addComponent<Animator>();
    addBridge(next, {{&dash, "CanDash"}});
    step();
    EXPECT_TRUE(nextAnimator.getBool("CanDash"));
}

TEST_F(AnimatorSkillBridgeTest, MissingSetupWarnsOnceAndSetsNothingItCannot) {
    GameObject& bare = make("NoAnimator");
    auto& noAnimator = addBridge(bare, {{&dash, "CanDash"}});
    addBridge(player, {{nullptr, "CanDash"}, {&kick, ""}, {&kick, "CanKick"}});
    step();
    // A second pass over the same missing animator must not repeat its warning.
    noAnimator.Refresh();
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "AnimatorSkillBridge: 'animator' is not set; no animator bool is set.",
                                  "AnimatorSkillBridge: 'parameters[].skill' is not set; that entry is skipped.",
                                  "AnimatorSkillBridge: 'parameters[].animatorBool' is not set; that entry is skipped.",
                              }));
    EXPECT_FALSE(animator.hasParameter("CanDash"));
    EXPECT_TRUE(animator.hasParameter("CanKick"));
}

TEST_F(AnimatorSkillBridgeTest, WithoutAStoreWarnsOnceAndSetsNothing) {
    // Removed before the bridge's first frame, so both its start and the later Refresh find no
    // store, yet one warning is logged.
    engine.destroy(store.gameObject());
    auto& bridge = addBridge(player, {{&dash, "CanDash"}});
    step();
    bridge.Refresh();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{
                                  "AnimatorSkillBridge: 'SkillManager.Instance' is not set; no animator bool is set."});
    EXPECT_FALSE(animator.hasParameter("CanDash"));
}
