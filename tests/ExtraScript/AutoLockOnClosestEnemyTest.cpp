/*
 * Checks the choice of the closest enemy, the waiting time between changes of target, the turn
 * toward the target and the snap moves that build on the lock. Enemies are found by a physics
 * query on their layer, so they need a collider and current physics positions. Frame and physics
 * step have the same length, which lets the tests name the exact step at which a lock changes. The
 * free-flow tests reuse the lock fixture and read the enemy and distance it stores, while the last
 * test runs the enemy's counterpart in an engine of its own.
 */
#include "ExtraScript/AutoLockOnClosestEnemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ExtraScript/AlwaysForwardEnemy.h"
#include "ExtraScript/FreeFlow.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr int kEnemyLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr float kStep = 1.0f / 64.0f;  // physics step and frame: one step a frame, exact change times

class AutoLockOnClosestEnemyTest : public EngineFixture {
protected:
    GameObject* player = nullptr;
    AutoLockOnClosestEnemy* lock = nullptr;
    MovementController* movement = nullptr;

    void SetUp() override {
        // Has to match the frame length passed in `steps`, or a frame could run no physics step or
        // several.
        Time::setFixedDeltaTime(kStep);
        player = &make("Player");
        movement = &player->addComponent<MovementController>();
        lock = &player->addComponent<AutoLockOnClosestEnemy>();
        // Only objects on this layer are candidates, so the player can never lock onto itself.
        lock->EnemyLayers = LayerMask::of(kEnemyLayer);
    }
    GameObject& enemy(const std::string& name, const Vector3& at) {
        auto& e = make(name);
        e.setLayer(kEnemyLayer);
        e.transform().setPosition(at);
        // The sphere query finds colliders, so an enemy without one would never be locked.
        e.addComponent<SphereCollider>();
        return e;
    }
    // Setting a transform does not by itself move the collider in the physics world. The sync
    // makes the next query see the new place.
    void moveTo(GameObject& go, const Vector3& at) {
        go.transform().setPosition(at);
        Physics::syncTransforms();
    }
    void steps(int n) { step(n, kStep); }
    bool locked(const GameObject& go) const { return lock->currentEnemy.get() == &go.transform(); }
};
}  // namespace

TEST_F(AutoLockOnClosestEnemyTest, FirstLockWaitsForTheCooldownAndThenFacesAndLogsTheDistance) {
    // This value is also the largest turn per step in radians. The 12 here lets the turn of about
    // 0.64 rad finish in the very step that locks.
    lock->TimeBetweenTargetChange = 12.0f;
    auto& e = enemy("E", {3, 0, 4});
    steps(768);  // 12 s of steps: the change time reaches 12 at the check of the 769th
    EXPECT_FALSE(lock->currentEnemy.alive());
    log.clear();
    steps(1);
    EXPECT_TRUE(locked(e));
    // 3, 0, 4 gives a distance of 5, and dividing by it gives the forward vector 0.6, 0, 0.8
    // checked below.
    EXPECT_FLOAT_EQ(lock->distOfEnemy, 5.0f);
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"5"}));
    Vector3 f = player->transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-5f);
    EXPECT_NEAR(f.z, 0.8f, 1e-5f);
}

TEST_F(AutoLockOnClosestEnemyTest, OfTwoEnemiesAtTheSameDistanceTheFirstInQueryOrderWins) {
    // Runs the same query in the same physics step, after the lock (the world steps after both).
    struct Probe : Component {
        Transform* first = nullptr;
        void onPhysicsStep() override {
            // The centre and radius must equal those of the lock's own query with the player at
            // the origin, or the two orders could not be compared.
            auto found = Physics::overlapSphere(Vector3::up(), 5.0f, LayerMask::of(kEnemyLayer));
            first = found.size() == 2 ? &found[0]->transform() : nullptr;
        }
    };
    lock->TimeBetweenTargetChange = 0.0f;
    enemy("A", {2, 0, 0});
    enemy("B", {-2, 0, 0});
    auto& probe = make("Probe").addComponent<Probe>();
    // Without a waiting time the target is chosen anew at each step. Repeating the check shows
    // that a tie does not make the lock jump to the other enemy.
    for (int i = 0; i < 4; ++i) {
        steps(1);
        ASSERT_NE(probe.first, nullptr);
        EXPECT_EQ(lock->currentEnemy.get(), probe.first);
    }
}

TEST_F(AutoLockOnClosestEnemyTest, NearerEnemyTakesTheLockOnlyOnceTheCooldownSinceTheLastChangeHasPassed) {
    lock->TimeBetweenTargetChange = 1.0f;
    auto& far = enemy("Far", {0, 0, 4});
    // The check in step n sees (n - 1) / 64 s, so a wait of 1 s is met at the 65th step.
    steps(65);
    ASSERT_TRUE(locked(far));  // change time reset to 0 at this step
    auto& nearer = enemy("Near", {0, 0, 2});
    // Counted from the change, the 64th step is the first whose check sees a full second. After 63
    // steps the old target must still hold.
    steps(63);
    EXPECT_TRUE(locked(far));
    steps(1);
    EXPECT_TRUE(locked(nearer));
}

TEST_F(AutoLockOnClosestEnemyTest, LockStaysOnAnEnemyThatLeftTheSphereUntilTheCooldownAllowsAChange) {
    lock->TimeBetweenTargetChange = 1.0f;
    auto& a = enemy("A", {0, 0, 2});
    steps(65);
    ASSERT_TRUE(locked(a));
    // B keeps the sphere from being empty once A has left. With nobody inside, the lock would be
    // cleared at once instead of waiting.
    auto& b = enemy("B", {0, 0, 4});
    moveTo(a, {0, 0, -20});
    steps(10);
    EXPECT_TRUE(locked(a));
    // The limit is 1 rad per step here, so the half turn of about 3.14 rad is done within these
    // ten steps.
    EXPECT_NEAR(player->transform().forward().z, -1.0f, 1e-5f);  // still turning toward it
    steps(54);
    EXPECT_TRUE(locked(b));
}

TEST_F(AutoLockOnClosestEnemyTest, EmptySphereClearsTheLockAtOnce) {
    lock->TimeBetweenTargetChange = 1.0f;
    auto& a = enemy("A", {0, 0, 2});
    steps(65);
    ASSERT_TRUE(locked(a));
    moveTo(a, {0, 0, 20});
    // A single step is far below the 1 s wait, so clearing the lock does not depend on the waiting
    // time.
    steps(1);
    EXPECT_FALSE(lock->currentEnemy.alive());
}

TEST_F(AutoLockOnClosestEnemyTest, SteeringPlayerNeitherTurnsNorLogsAndKeepsTheLastDistance) {
    lock->TimeBetweenTargetChange = 0.0f;
    auto& a = enemy("A", {0, 0, 3});
    steps(2);
    ASSERT_FLOAT_EQ(lock->distOfEnemy, 3.0f);
    // With no speed the input marks the player as steering without moving it, so the distances
    // stay known.
    movement->moveSpeed = 0.0f;
    movement->setInputOverride(Vector3(0.1f, 0, 0));
    steps(1);  // the input is read in this frame's update, after its physics step
    moveTo(a, {4, 0, 0});
    log.clear();
    Quaternion facing = player->transform().rotation();
    steps(3);
    EXPECT_TRUE(log.infos().empty());
    // The enemy is now 4 units away. The old 3 shows that the distance is not updated while the
    // player steers.
    EXPECT_FLOAT_EQ(lock->distOfEnemy, 3.0f);
    EXPECT_TRUE(player->transform().rotation() == facing);
}

TEST_F(AutoLockOnClosestEnemyTest, TurnLimitInRadiansSpreadsALargeTurnOverSteps) {
    lock->TimeBetweenTargetChange = 0.5f;  // also the cooldown: the lock comes at the 33rd step
    enemy("A", {3, 0, 0});
    steps(33);
    ASSERT_TRUE(lock->currentEnemy.alive());
    auto yaw = [&] { return std::atan2(player->transform().forward().x, player->transform().forward().z); };
    EXPECT_NEAR(yaw(), 0.5f, 1e-4f);
    steps(1);
    EXPECT_NEAR(yaw(), 1.0f, 1e-4f);
    // Two more steps would reach 2.0 rad, but the turn ends at the target's direction of about
    // 1.57 rad.
    steps(2);
    EXPECT_NEAR(yaw(), Mathf::PI / 2.0f, 1e-4f);
}

// The operations are called by name, the way a scene binds them. The flag is static and so shared
// by all instances, and the test leaves it false for those that follow.
TEST_F(AutoLockOnClosestEnemyTest, WeaponFlagIsSetAndClearedByTheBoundOperations) {
    EXPECT_TRUE(lock->callOperation("turnOnHasWeapon"));
    EXPECT_TRUE(AutoLockOnClosestEnemy::hasWeapon);
    EXPECT_TRUE(lock->callOperation("turnOffHasWeapon"));
    EXPECT_FALSE(AutoLockOnClosestEnemy::hasWeapon);
}

class FreeFlowTest : public AutoLockOnClosestEnemyTest {
protected:
    FreeFlow* flow = nullptr;
    GameObject* target = nullptr;
    void SetUp() override {
        AutoLockOnClosestEnemyTest::SetUp();
        flow = &player->addComponent<FreeFlow>();
        // With no waiting time, `lockAt` gets its lock within two steps.
        lock->TimeBetweenTargetChange = 0.0f;
    }
    void lockAt(float distance) {
        target = &enemy("E", {0, 0, distance});
        steps(2);
        ASSERT_FLOAT_EQ(lock->distOfEnemy, distance);
    }
};

TEST_F(FreeFlowTest, SnapsAStandingPlayerOntoAnEnemyMoreThanOneAndAHalfUnitsAway) {
    lockAt(1.6f);
    EXPECT_TRUE(flow->callOperation("freeFlow"));
    // The new position is checked after a further step, so the move also has to survive the
    // movement controller's own frame.
    steps(1);
    EXPECT_TRUE(player->transform().position() == Vector3(0, 0, 1.6f));
}

// 1.5 has an exact float value, so this tests the limit itself: the distance must be greater, not
// equal.
TEST_F(FreeFlowTest, DoesNothingAtExactlyOneAndAHalfUnits) {
    lockAt(1.5f);
    flow->freeFlow();
    steps(1);
    EXPECT_TRUE(player->transform().position() == Vector3(0, 0, 0));
}

TEST_F(FreeFlowTest, DoesNothingWhileThePlayerSteers) {
    lockAt(3.0f);
    movement->moveSpeed = 0.0f;
    // Even an input as small as 0.01 counts as steering. The enemy is 3 units away, so distance
    // alone would have allowed the snap.
    movement->setInputOverride(Vector3(0, 0, 0.01f));
    steps(1);
    flow->freeFlow();
    steps(1);
    EXPECT_TRUE(player->transform().position() == Vector3(0, 0, 0));
}

TEST_F(FreeFlowTest, WithoutTheLockOnComponentWarnsOnceAndDoesNothing) {
    // Only the lock component goes and the player stays. The fixture's `lock` must not be used
    // after this.
    engine.destroy(*lock);
    steps(1);
    flow->freeFlow();
    flow->freeFlow();
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "FreeFlow: 'autoLockOnClosestEnemy' is not set; freeFlow does nothing."}));
}

TEST(AlwaysForwardEnemyTest, LocksThePlayerAfterItsCooldownAndSnapsToTheOffsetFacingAlongThePlayer) {
    // Declared before the engine so that it is destroyed after it and still captures what the
    // engine's shutdown logs.
    LogCapture log;
    Engine engine;
    Time::setFixedDeltaTime(kStep);
    auto& player = engine.createObject("Player");
    player.setLayer(kPlayerLayer);
    player.transform().setPosition({0, 0, 3});
    player.transform().setRotation(Quaternion::euler(0, 90, 0));
    player.addComponent<SphereCollider>();
    auto& enemyObject = engine.createObject("Enemy");
    auto& forward = enemyObject.addComponent<AlwaysForwardEnemy>();
    forward.PlayerLayers = LayerMask::of(kPlayerLayer);
    forward.playerPosition = {1, 0, 0};
    engine.runFrames(64, kStep);
    forward.freeFlow();  // nothing locked yet: the cooldown of 1 s has not passed
    engine.runFrames(1, kStep);
    EXPECT_TRUE(enemyObject.transform().position() == Vector3(0, 0, 0));
    ASSERT_TRUE(forward.currentEnem.get() == &player.transform());
    EXPECT_TRUE(forward.callOperation("freeFlow"));
    engine.runFrames(1, kStep);
    // The offset is subtracted along the world axes: (0, 0, 3) - (1, 0, 0) = (-1, 0, 3). Turned
    // with the player's 90 degrees, it would have changed z instead.
    EXPECT_TRUE(enemyObject.transform().position() == Vector3(-1, 0, 3));
    EXPECT_NEAR(enemyObject.transform().forward().x, 1.0f, 1e-5f);
}
