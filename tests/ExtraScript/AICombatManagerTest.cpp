/*
 * Checks how melee AIs share one attack token and how each gets its combat distance from the
 * manager. AIs are created first, a frame then lets them start and register with the manager in
 * `AICombatManager::Instance`, and after that the tests call `canAttack` and `OnDisableAttack` by
 * hand or let the template's loop do it. A successful `canAttack` makes the caller the holder, and
 * a release starts a pause of 1.5 s during which nobody is let through. The player stands far off
 * by default, so only tests that move it to the origin see real attacks.
 */
#include "ExtraScript/AICombatManager.h"

#include <gtest/gtest.h>

#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr float kFrame = 1.0f / 64.0f;  // keeps the game clock exact, so "exactly nextAttackTime" is reachable

class AICombatManagerTest : public EngineFixture {
protected:
    // Owned by the engine, so it must not be used once a test has destroyed the manager's object.
    AICombatManager* manager = nullptr;

    void SetUp() override {
        // The instance is static and outlives a test, so it is cleared before this test's own
        // manager is made.
        AICombatManager::Instance = nullptr;
        // A fixed seed makes the drawn combat distances the same on every run.
        Random::initState(3);
        // Far enough that the template's own loop chases and never considers an attack in these tests.
        make("Player").setTag("Player");
        engine.find("Player")->transform().setPosition({0, 0, 1000});
        manager = &make("CombatManager").addComponent<AICombatManager>();
    }
    // One attack left is what the template's rules need before `canAttack` can reach the manager.
    // The AI is not registered on return: run a frame first.
    MyControlAIMelee& addAI(const std::string& name, bool ready = true) {
        auto& ai = make(name).addComponent<MyControlAIMelee>();
        if (ready) ai.attackCount = 1;
        return ai;
    }
    void frames(int n) { step(n, kFrame); }
    // The registered AIs in the manager's order (nullptr for a destroyed one).
    std::vector<MyControlAIMelee*> registered() const {
        std::vector<MyControlAIMelee*> out;
        for (const auto& e : manager->registeredEnemies()) out.push_back(e.as<MyControlAIMelee>());
        return out;
    }
};
}  // namespace

// No radii are set here, so 2.8 and 5.0 are the limits the manager has by default. Twenty draws
// make a value outside them likely to show.
TEST_F(AICombatManagerTest, EachRegisteredAIGetsACombatRangeInTheDrawnInterval) {
    std::vector<MyControlAIMelee*> ais;
    for (int i = 0; i < 20; ++i) ais.push_back(&addAI("AI" + std::to_string(i)));
    frames(1);
    EXPECT_EQ(registered(), std::vector<MyControlAIMelee*>(ais.begin(), ais.end()));
    for (MyControlAIMelee* ai : ais) {
        EXPECT_GE(ai->combatRange(), 2.8f);
        EXPECT_LE(ai->combatRange(), 5.0f);
    }
}

// Removal has to close the gap instead of moving the last entry into it. Taking 1, 4 and 0 out of
// 0..5 must leave 2, 3, 5; filling the gap of 1 with the last entry would already give 0, 5, 2, 3,
// 4.
TEST_F(AICombatManagerTest, UnregisteringKeepsTheOrderOfTheOthersAndALaterRegistrationGoesLast) {
    std::vector<MyControlAIMelee*> ais;
    for (int i = 0; i < 6; ++i) ais.push_back(&addAI("AI" + std::to_string(i)));
    frames(1);
    // No frame runs between the destruction and the check below, so the AI must leave the list
    // during `destroy` itself.
    engine.destroy(ais[1]->gameObject());
    engine.destroy(ais[4]->gameObject());
    manager->Unregister(ais[0]);
    manager->Unregister(ais[0]);  // not registered any more: nothing
    EXPECT_EQ(registered(), (std::vector<MyControlAIMelee*>{ais[2], ais[3], ais[5]}));
    manager->Register(ais[0]);
    EXPECT_EQ(registered(), (std::vector<MyControlAIMelee*>{ais[2], ais[3], ais[5], ais[0]}));
}

TEST_F(AICombatManagerTest, RegisteringTwiceDrawsNoSecondDistance) {
    auto& ai = addAI("A");
    frames(1);
    float range = ai.combatRange();
    // Seeding right before `Register` exposes a hidden draw. If the call took a number, `next`
    // would be the second value of the sequence for seed 9, while the reseeded generator below
    // returns the first.
    Random::initState(9);
    manager->Register(&ai);
    float next = Random::value();
    Random::initState(9);
    EXPECT_FLOAT_EQ(next, Random::value());
    EXPECT_FLOAT_EQ(ai.combatRange(), range);
    EXPECT_EQ(manager->registeredEnemies().size(), 1u);
}

// With both radii at 0 the draw is 0, which counts as no distance of its own, so `combatRange`
// falls back to `combatDistance`.
TEST_F(AICombatManagerTest, DrawOfZeroOrLessAndTemplateAIsKeepTheTemplateDistance) {
    manager->minCombatRadius = 0.0f;
    manager->maxCombatRadius = 0.0f;
    auto& melee = addAI("Melee");
    melee.combatDistance = 1.25f;
    auto& plain = make("Plain").addComponent<MeleeAIController>();
    plain.combatDistance = 1.75f;
    frames(1);
    // The template's own controller is accepted and takes up a list entry, yet its range stays at
    // 1.75.
    manager->Register(&plain);
    EXPECT_FLOAT_EQ(melee.combatRange(), 1.25f);
    EXPECT_FLOAT_EQ(plain.combatRange(), 1.75f);
    EXPECT_EQ(manager->registeredEnemies().size(), 2u);
    // A positive value replaces the template distance, while a negative one brings back the 1.25
    // set above.
    melee.SetCombatDistance(3.5f);
    EXPECT_FLOAT_EQ(melee.combatRange(), 3.5f);
    melee.SetCombatDistance(-1.0f);
    EXPECT_FLOAT_EQ(melee.combatRange(), 1.25f);
}

TEST_F(AICombatManagerTest, HolderKeepsGettingTrueOthersFalseAndAfterReleaseNobodyUntilTheDelayHasRunOut) {
    auto& a = addAI("A");
    auto& b = addAI("B");
    frames(1);
    EXPECT_TRUE(a.canAttack());
    // Asking again as the holder neither uses up the token nor starts the pause, so the loop may
    // ask as often as it likes.
    EXPECT_TRUE(a.canAttack());
    EXPECT_FALSE(b.canAttack());
    a.OnDisableAttack();
    const float releasedAt = Time::time();
    // 95 / 64 is 1.484375 s, one frame short of the pause. Both AIs are refused there, so the
    // former holder has no priority either.
    frames(95);  // 1.5 s is 96 frames
    EXPECT_LT(Time::time(), releasedAt + 1.5f);
    EXPECT_FALSE(b.canAttack());
    EXPECT_FALSE(a.canAttack());
    frames(1);
    EXPECT_EQ(Time::time(), releasedAt + 1.5f);
    EXPECT_TRUE(b.canAttack());  // exactly at nextAttackTime
    // B's successful call just above took the token, so A is now an ordinary non-holder.
    EXPECT_FALSE(a.canAttack());
    EXPECT_TRUE(manager->attacker() == Ref<CombatAIController>(&b));
}

TEST_F(AICombatManagerTest, ReleaseByAnAIThatDoesNotHoldTheTokenChangesNothing) {
    auto& a = addAI("A");
    auto& b = addAI("B");
    frames(1);
    ASSERT_TRUE(a.canAttack());
    b.OnDisableAttack();
    // Had B's release cleared the token, the pause would be running and A would be refused here.
    EXPECT_TRUE(a.canAttack());
    a.OnDisableAttack();
    b.OnDisableAttack();  // no new delay: b may go once the first one runs out
    frames(96);
    EXPECT_TRUE(b.canAttack());
}

TEST_F(AICombatManagerTest, DestroyedHolderFreesTheTokenAtOnce) {
    auto& a = addAI("A");
    auto& b = addAI("B");
    auto& c = addAI("C");
    frames(1);
    ASSERT_TRUE(a.canAttack());
    engine.destroy(a.gameObject());
    EXPECT_EQ(manager->registeredEnemies().size(), 2u);
    // Asked in the same frame as the destruction, so success proves that no 1.5 s pause was
    // started.
    EXPECT_TRUE(b.canAttack());
    // A holder that is destroyed without its own destruction step counts as absent too.
    manager->Unregister(nullptr);
    // A null argument must not be mistaken for the current holder; B still has the token after the
    // call.
    EXPECT_TRUE(manager->attacker() == Ref<CombatAIController>(&b));
    // This destroys the component alone and leaves its object, unlike the removal of A above.
    engine.destroy(b);
    EXPECT_TRUE(c.canAttack());
}

// Each case breaks one template rule and keeps the other two satisfied. The refusal must come
// before the manager is asked, otherwise an AI that cannot attack would hold the token and block
// the rest.
TEST_F(AICombatManagerTest, TemplateRulesComeFirstInTheirOrder) {
    auto& ai = addAI("A");
    frames(1);
    struct Case {
        const char* name;
        // Added to the current clock: 0 puts the timer exactly at now, which still refuses, and -1
        // puts it a second in the past, which passes.
        float timerOffset;
        bool ragdolled;
        int attackCount;
    };
    for (const Case& c : {Case{"attack timer equal to the clock", 0.0f, false, 1},
                          Case{"ragdolled", -1.0f, true, 1}, Case{"no attacks left", -1.0f, false, 0}}) {
        ai.attackTimer = Time::time() + c.timerOffset;
        ai.ragdolled = c.ragdolled;
        ai.attackCount = c.attackCount;
        EXPECT_FALSE(ai.canAttack()) << c.name;
        EXPECT_FALSE(manager->attacker().alive()) << c.name << ": no token taken";
    }
}

TEST_F(AICombatManagerTest, BusyPlayerHoldsEveryAttackAndTakesNoTokenUnlessTheAIIgnoresIt) {
    GameObject& player = *engine.find("Player");
    auto& finder = player.addComponent<DirectionalEnemyFinder>();
    auto& grapple = player.addComponent<GrappleController>();
    // The grapple takes its target from this finder, so the busy state can be set up without any
    // input.
    grapple.enemyFinder = &finder;
    auto& carried = make("Carried");
    carried.transform().setPosition(player.transform().position() + Vector3(0, 0, 1));
    carried.addComponent<GrappleReceiver>();
    auto& a = addAI("A");
    auto& b = addAI("B");
    auto& careless = addAI("Careless");
    careless.dontAttackBusyPlayer = false;
    frames(1);
    ASSERT_TRUE(a.canAttack());
    // Set right before the grab with no frame in between, so the finder's own update cannot
    // replace the target.
    finder.currentTarget = &carried.transform();
    grapple.PerformGrab();
    ASSERT_TRUE(grapple.IsGrappling());
    EXPECT_FALSE(a.canAttack());
    EXPECT_FALSE(b.canAttack());
    EXPECT_TRUE(manager->attacker() == Ref<CombatAIController>(&a));  // the holder keeps it
    EXPECT_FALSE(careless.canAttack());  // reaches the manager, which refuses a non-holder
    // The holder can still give the token back while the player is busy, and that starts the usual
    // pause.
    a.OnDisableAttack();
    frames(96);
    // The pause is over by now, so only the busy player can be the cause of this refusal. No token
    // may be left behind by it.
    EXPECT_FALSE(b.canAttack());
    EXPECT_FALSE(manager->attacker().alive());
    EXPECT_TRUE(careless.canAttack());
    careless.OnDisableAttack();
    grapple.ReleaseEnemy();
    // Two things must be cleared before B may go: the grapple, and the pause after the release by
    // `careless`.
    frames(96);
    EXPECT_TRUE(b.canAttack());
}

TEST_F(AICombatManagerTest, WithoutAManagerEveryAIAttacksUnderItsOwnRules) {
    // From here on the fixture's `manager` points to a destroyed component.
    engine.destroy(manager->gameObject());
    auto& a = addAI("A");
    auto& b = addAI("B");
    b.combatDistance = 1.5f;
    frames(1);
    // Both calls succeed in the same frame, because without a manager there is no token to share.
    EXPECT_TRUE(a.canAttack());
    EXPECT_TRUE(b.canAttack());
    EXPECT_FLOAT_EQ(b.combatRange(), 1.5f);
    a.OnDisableAttack();  // nothing to give back to
    auto& late = make("LateManager").addComponent<AICombatManager>();
    frames(1);
    EXPECT_TRUE(AICombatManager::Instance.get() == &late);
    EXPECT_TRUE(late.registeredEnemies().empty());  // AIs that started without a manager stay unregistered
    EXPECT_FLOAT_EQ(b.combatRange(), 1.5f);
}

// Registration goes to whichever manager holds `Instance` when the AI starts. The first frame
// settles the older manager in that place, so the newer one really has to take it over.
TEST_F(AICombatManagerTest, NewestManagerTakesThePlace) {
    frames(1);
    auto& newer = make("Newer").addComponent<AICombatManager>();
    auto& ai = addAI("A");
    frames(1);
    EXPECT_TRUE(AICombatManager::Instance.get() == &newer);
    EXPECT_EQ(newer.registeredEnemies().size(), 1u);
    EXPECT_TRUE(manager->registeredEnemies().empty());
    (void)ai;
}

TEST_F(AICombatManagerTest, TemplateLoopLetsOneEnemyAttackAtATimeWithAPauseBetween) {
    engine.find("Player")->transform().setPosition({0, 0, 0});
    std::vector<MyControlAIMelee*> ais;
    for (int i = 0; i < 3; ++i) {
        auto& ai = addAI("AI" + std::to_string(i));
        ai.transform().setPosition({static_cast<float>(i) - 1.0f, 0, 2});
        // Equal limits fix the AI's own wait at 0.5 s. That is shorter than the 1.5 s pause, so
        // the manager's pause is what decides the gap measured below.
        ai.minTimeBetweenAttacks = ai.maxTimeBetweenAttacks = 0.5f;
        ai.attacksPerSequence = 100;
        // Large enough that no AI runs out of attacks within the 12 s simulated here.
        ai.attackCount = 100;
        ais.push_back(&ai);
    }
    int starts = 0;
    int mostAtOnce = 0;
    std::vector<bool> was(3, false);
    // Ten seconds before the start, so the first attack yields a gap of more than 10 s and can
    // never be the shortest.
    float lastEnd = -10.0f;
    float shortestGap = 100.0f;
    for (int f = 0; f < 64 * 12; ++f) {
        frames(1);
        int now = 0;
        for (std::size_t i = 0; i < ais.size(); ++i) {
            bool attacking = ais[i]->isAttacking();
            // Comparing with the previous frame finds the edges: a change to attacking is a start,
            // a change back is an end.
            if (attacking && !was[i]) {
                ++starts;
                shortestGap = std::min(shortestGap, Time::time() - lastEnd);
            }
            if (!attacking && was[i]) lastEnd = Time::time();
            was[i] = attacking;
            now += attacking ? 1 : 0;
        }
        mostAtOnce = std::max(mostAtOnce, now);
    }
    EXPECT_GE(starts, 3);
    EXPECT_EQ(mostAtOnce, 1);
    // The tolerance of 0.001 s is far below a frame of about 0.0156 s, so an attack that starts
    // one frame early still fails.
    EXPECT_GE(shortestGap, 1.5f - 1e-3f);
}

TEST_F(AICombatManagerTest, HolderSwitchedOffMidAttackGivesTheTokenBackWithThePauseWhileADestroyedOneFreesItAtOnce) {
    engine.find("Player")->transform().setPosition({0, 0, 0});
    auto& a = addAI("A");
    auto& b = addAI("B");
    a.transform().setPosition({0, 0, 2});
    b.transform().setPosition({0, 0, -2});
    // The far-off timer lets A take the token first, whatever the order in which the AIs are
    // updated.
    b.attackTimer = 1000.0f;  // waits while A attacks
    frames(2);
    ASSERT_TRUE(a.isAttacking());
    ASSERT_TRUE(manager->attacker() == Ref<CombatAIController>(&a));
    a.setEnabled(false);
    EXPECT_FALSE(manager->attacker().alive());
    // With B's own timer out of the way, the refusal below can only come from the manager's pause.
    b.attackTimer = 0.0f;
    EXPECT_FALSE(b.canAttack());  // the pause between attackers runs
    frames(95);
    EXPECT_FALSE(b.isAttacking());
    // The 96th frame completes the 1.5 s, and B's own loop takes the token without a call from the
    // test.
    frames(1);
    ASSERT_TRUE(b.isAttacking());
    engine.destroy(b.gameObject());
    EXPECT_FALSE(manager->attacker().alive());
    a.setEnabled(true);
    a.attackTimer = 0.0f;
    EXPECT_TRUE(a.canAttack());  // no pause after a destroyed holder
}
