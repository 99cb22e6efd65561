/*
 * Runs a MeleeAIController against a tagged player and checks its chase, its turning, its attack
 * cycle and what stops it: ragdolling, disabling or a lost target. A subclass counts calls to the
 * controller's hooks and can refuse attacks, which shows when the controller asks and when an
 * attack ends. Tests place the player, step frames and then read the state. A frame is 0.02 s, so
 * 50 steps make one second, and the expected positions and times follow from that.
 */
#include "platform/template/MeleeAIController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Replaces the controller's own canAttack() rule with a plain switch, so a test decides the
// answer. Conditions that still hold an attack back here are ones the controller checks before it
// asks.
struct TestEnemy : MeleeAIController {
    bool allow = true;
    int canAttackCalls = 0;
    int disableCalls = 0;
    bool canAttack() override {
        ++canAttackCalls;
        return allow;
    }
    void OnDisableAttack() override { ++disableCalls; }
};

// The members initialise in declaration order, so each object exists before something is attached
// to it. The animator sits on a child of the enemy, which makes the controller search below its
// own object for it.
class MeleeAIControllerTest : public EngineFixture {
protected:
    GameObject& player = make("player");
    GameObject& enemyObject = make("enemy");
    GameObject& body = make("body", &enemyObject.transform());
    Animator& animator = body.addComponent<Animator>();
    TestEnemy& enemy = enemyObject.addComponent<TestEnemy>();

    void SetUp() override {
        // The tag has to be in place before the first step, because the controller looks the
        // player up by tag when it starts. The fixed seed makes random draws repeat from run to
        // run.
        player.setTag("Player");
        Random::initState(7);
    }
    void placePlayer(float z) { player.transform().setPosition({0, 0, z}); }
};

TEST_F(MeleeAIControllerTest, StartFindsThePlayerAndTheAnimatorInChildren) {
    step();
    EXPECT_EQ(enemy.target, &player.transform());
    EXPECT_EQ(enemy.animator, &animator);
}

TEST_F(MeleeAIControllerTest, ChasesOnTheGroundPlaneUntilInRange) {
    // The player stands 5 units up, yet the enemy stays at y = 0 and faces level: height is left
    // out of the chase.
    player.transform().setPosition({0, 5, 10});
    step(50);  // 1 s at 2 m/s
    EXPECT_EQ(enemyObject.transform().position(), Vector3(0, 0, 2));
    EXPECT_EQ(enemyObject.transform().forward(), Vector3(0, 0, 1));
    EXPECT_EQ(enemy.canAttackCalls, 0);
    // Six seconds in all would cover 12 units at 2 m/s, but the enemy halts at z = 8, 2 short of
    // the player, and asks canAttack() only once it is in range.
    step(250);
    EXPECT_EQ(enemyObject.transform().position(), Vector3(0, 0, 8));
    EXPECT_GT(enemy.canAttackCalls, 0);
}

TEST_F(MeleeAIControllerTest, AsksCanAttackAtEveryConsiderationAndWaitsForYes) {
    placePlayer(1.5f);
    enemy.allow = false;
    // Ten frames give ten questions, so a refusal starts no waiting time and a yes takes effect in
    // the very next frame.
    step(10);
    EXPECT_EQ(enemy.canAttackCalls, 10);
    EXPECT_FALSE(enemy.isAttacking());
    EXPECT_EQ(animator.currentStateName(), "");
    enemy.allow = true;
    step();
    EXPECT_TRUE(enemy.isAttacking());
    EXPECT_EQ(animator.currentStateName(), "Attack");
    step(10);
    EXPECT_EQ(enemy.canAttackCalls, 11);  // not asked during the attack
}

TEST_F(MeleeAIControllerTest, EndsTheAttackAfterItsDurationAndWaitsForTheTimer) {
    placePlayer(1.5f);
    enemy.attacksPerSequence = 2;
    step();  // attack starts in frame 1
    EXPECT_TRUE(enemy.isAttacking());
    // The count drops when an attack starts, not when it ends: 2 becomes 1 here and 0 when the
    // second attack begins.
    EXPECT_EQ(enemy.attackCount, 1);
    float started = Time::time();
    // An attack of 0.8 s spans 40 frames: it still runs after 39, and the 40th ends it and calls
    // OnDisableAttack() once.
    step(39);
    EXPECT_TRUE(enemy.isAttacking());
    EXPECT_EQ(enemy.disableCalls, 0);
    step();  // 0.8 s later
    EXPECT_FALSE(enemy.isAttacking());
    EXPECT_EQ(enemy.disableCalls, 1);
    float ended = Time::time();
    EXPECT_NEAR(ended - started, 0.8f, 1e-4f);
    // The pause is counted from the end of the attack, not from its start, and lies between 1.5
    // and 3 s.
    EXPECT_GE(enemy.attackTimer, ended + 1.5f);
    EXPECT_LE(enemy.attackTimer, ended + 3.0f);
    // The loop steps only while the next frame would still fall short of the timer, with 1 ms of
    // slack for float error, so canAttack() must not have been asked in it. The two steps after it
    // cross the timer.
    int asked = enemy.canAttackCalls;
    while (Time::time() + kDt < enemy.attackTimer - 1e-3f) step();
    EXPECT_EQ(enemy.canAttackCalls, asked);
    step(2);
    EXPECT_TRUE(enemy.isAttacking());
    EXPECT_EQ(enemy.attackCount, 0);
    EXPECT_EQ(enemy.canAttackCalls, asked + 1);
}

TEST_F(MeleeAIControllerTest, NewSequenceRefillsTheAttackCount) {
    placePlayer(1.5f);
    enemy.attacksPerSequence = 3;
    enemy.attackCount = 0;
    step();
    // With no attacks left the count is refilled to 3, and the attack that starts in the same
    // frame takes one, leaving 2.
    EXPECT_EQ(enemy.attackCount, 2);
}

TEST_F(MeleeAIControllerTest, StopsAtAnOverriddenCombatRange) {
    // The overridden range moves the stopping point to 10 - 4 = 6, reached after 3 s of the 6 s
    // run; the rest shows that it stays there.
    struct LongReach : MeleeAIController {
        float combatRange() const override { return 4.0f; }
    };
    auto& reach = make("reach").addComponent<LongReach>();
    placePlayer(10.0f);
    step(300);
    EXPECT_EQ(reach.transform().position(), Vector3(0, 0, 6));
}

TEST_F(MeleeAIControllerTest, RagdolledDoesNothing) {
    placePlayer(10.0f);
    enemy.ragdolled = true;
    step(50);
    EXPECT_EQ(enemyObject.transform().position(), Vector3::zero());
    // The player is now within reach, so a count of zero shows that ragdolling blocks the question
    // as well as the walking. Clearing the flag brings the question back in the next frame.
    placePlayer(1.0f);
    step(5);
    EXPECT_EQ(enemy.canAttackCalls, 0);
    enemy.ragdolled = false;
    step();
    EXPECT_EQ(enemy.canAttackCalls, 1);
}

TEST_F(MeleeAIControllerTest, SwitchedOffDoesNothing) {
    placePlayer(1.0f);
    enemy.setEnabled(false);
    step(5);
    EXPECT_EQ(enemy.canAttackCalls, 0);
}

TEST_F(MeleeAIControllerTest, MissingPlayerWarnsOnceAndStandsStill) {
    // No frame has run yet, so the lookup at start finds nobody. The log is compared as a whole,
    // so ten frames without a target may add only this one warning.
    player.setTag("Untagged");
    step(10);
    EXPECT_EQ(enemy.target, nullptr);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{
                                  "CombatAIController on 'enemy': target is not set and no object is tagged 'Player'"});
    EXPECT_EQ(enemyObject.transform().position(), Vector3::zero());
}

// In range and never allowed to attack, the enemy stands still and only turns: the offset to the player repeats bit
// for bit from frame to frame, so only the rotation it left tells whether the last turn still holds.
class MeleeAITurnTest : public MeleeAIControllerTest {
protected:
    const Vector3 toPlayer = Vector3(1, 0, 1).normalized();
    void SetUp() override {
        MeleeAIControllerTest::SetUp();
        enemy.allow = false;
        // The offset has a length of about 1.41, inside the range of 2, so the enemy has no reason
        // to walk and the direction to the player stays constant.
        player.transform().setPosition({1, 0, 1});
        step(2);
    }
    bool facesPlayer() const { return Vector3::distance(enemyObject.transform().forward(), toPlayer) < 1e-4f; }
};

TEST_F(MeleeAITurnTest, TurnedByOtherCodeBetweenFramesTurnsBackAtTheNextFrame) {
    ASSERT_TRUE(facesPlayer());
    Transform& t = enemyObject.transform();
    const Quaternion away = Quaternion::angleAxis(170.0f, Vector3::up());
    struct Case {
        const char* what;
        std::function<void()> turn;
    };
    // The position stays the same in all three cases, so a controller that skipped the turn
    // because the offset had not changed would leave the enemy facing away.
    const Case cases[] = {
        {"rotation set", [&] { t.setRotation(away); }},
        {"teleported in place", [&] { t.setPositionAndRotation(t.position(), away); }},
        {"local rotation set", [&] { t.setLocalRotation(Quaternion::angleAxis(-60.0f, Vector3::up())); }},
    };
    for (const Case& c : cases) {
        c.turn();
        step();
        EXPECT_TRUE(facesPlayer()) << c.what;
    }
    // Standing still with the rotation it left, the next frames change nothing.
    const std::uint64_t version = t.poseVersion();
    step(5);
    EXPECT_TRUE(facesPlayer());
    EXPECT_EQ(t.poseVersion(), version);
}

TEST_F(MeleeAITurnTest, CarriedUnderAParentThenReleasedTurnsTowardItsTarget) {
    GameObject& carrier = make("carrier");
    Transform& t = enemyObject.transform();
    t.setParent(&carrier.transform());
    for (int i = 1; i <= 5; ++i) {
        // Each pass turns the carrier 35 degrees further, up to 175, so an unchanged local
        // rotation would point elsewhere in the world and the enemy has to turn again.
        carrier.transform().setRotation(Quaternion::angleAxis(35.0f * static_cast<float>(i), Vector3::up()));
        step();
        EXPECT_TRUE(facesPlayer()) << "carried, turn " << i;
    }
    // The carrier turns back before letting go: the local rotation now reads what the last turn left under it.
    carrier.transform().setRotation(Quaternion::identity());
    t.setParent(nullptr);
    step(2);
    EXPECT_TRUE(facesPlayer());
    EXPECT_EQ(t.position(), Vector3::zero());
}

TEST_F(MeleeAIControllerTest, DestroyedTargetIsDropped) {
    placePlayer(10.0f);
    // This step lets the enemy take the player as its target; without it the test would only cover
    // a player that was never found.
    step();
    engine.destroy(player);
    step(5);
    EXPECT_EQ(enemy.target, nullptr);
}

}  // namespace

// Disabling ends the attack at once, with no frame in between, and reports it through
// OnDisableAttack(). Destroying the object during the second attack must leave the count at 1.
TEST_F(MeleeAIControllerTest, SwitchingOffMidAttackEndsItButDestructionDoesNot) {
    placePlayer(1.0f);
    step(2);
    ASSERT_TRUE(enemy.isAttacking());
    enemy.setEnabled(false);
    EXPECT_FALSE(enemy.isAttacking());
    EXPECT_EQ(enemy.disableCalls, 1);
    enemy.setEnabled(true);
    // Clearing the timer lets the second attack begin within two steps, whatever waiting time the
    // first one left.
    enemy.attackTimer = 0;
    step(2);
    ASSERT_TRUE(enemy.isAttacking());
    engine.destroy(enemyObject);
    EXPECT_EQ(enemy.disableCalls, 1);
}

// Uses a plain controller because TestEnemy overrides the rule under test. Each refusal breaks one
// condition while the other two hold.
TEST_F(MeleeAIControllerTest, OwnRuleNeedsTimerPassedNotRagdolledAndAttacksLeft) {
    MeleeAIController& plain = make("plain").addComponent<MeleeAIController>();
    step();
    plain.attackTimer = Time::time() - 0.01f;
    plain.attackCount = 1;
    EXPECT_TRUE(plain.canAttack());
    plain.attackCount = 0;
    EXPECT_FALSE(plain.canAttack());
    plain.attackCount = 1;
    plain.ragdolled = true;
    EXPECT_FALSE(plain.canAttack());
    plain.ragdolled = false;
    // A timer equal to the current time has not passed yet: the comparison is strict.
    plain.attackTimer = Time::time();
    EXPECT_FALSE(plain.canAttack());
}
