/*
 * Drives the player's enemy finder through engine steps and checks which target it picks, what it
 * writes to the animator, when it raises its hooks and how it turns or moves the player. In a step
 * the finder looks for the nearest enemy inside a radius and a forward cone, reports the result
 * and then turns toward it. Steering input suppresses that turn, so tests that depend on a fixed
 * facing set an input override first. Carrying an enemy suspends the whole sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "support/ArenaFixture.h"

using namespace platform;

// Each test starts with a player and no enemies, and adds its own around the origin.
class FinderTest : public ArenaFixture {
protected:
    void SetUp() override { makePlayer(); }
};

TEST_F(FinderTest, ConeBoundaryIsInsideAndAHairBeyondIsNot) {
    struct Case {
        float degreesOff;
        bool found;
    };
    for (Case c : {Case{0.0f, true}, Case{29.9f, true}, Case{30.5f, false}, Case{90.0f, false}}) {
        SCOPED_TRACE(c.degreesOff);
        Vector3 dir = Quaternion::angleAxis(c.degreesOff, Vector3::up()) * Vector3::forward();
        auto e = makeEnemy("E", dir * 4.0f);
        movement->setInputOverride(Vector3(0, 0, 1));  // steering: the finder does not turn the player
        step();
        EXPECT_EQ(finder->currentTarget.alive(), c.found);
        // Removed and stepped before the next case, so an enemy left over at a smaller angle
        // cannot be found in its place.
        engine.destroy(*e.go);
        step();
    }
}

TEST_F(FinderTest, AngleExactlyHalfTheConeCountsAndOneUlpLessOfConeDoesNot) {
    auto e = makeEnemy("E", Quaternion::angleAxis(25.0f, Vector3::up()) * Vector3::forward() * 4.0f);
    Vector3 offset = e.go->transform().position() - player->transform().position();
    // Measured from the placed transforms instead of taken as 25, because the rotation and the
    // division by the length both round.
    float angle = Vector3::angle(player->transform().forward(), offset / offset.magnitude());
    movement->setInputOverride(Vector3(0, 0, 1));
    finder->detectionAngle = angle * 2.0f;
    step();
    EXPECT_TRUE(finder->currentTarget.alive());
    // The nearest float below the angle. Doubling is exact in binary floating point, so halving
    // the cone gives back precisely this value.
    finder->detectionAngle = std::nextafter(angle, 0.0f) * 2.0f;
    step();
    EXPECT_FALSE(finder->currentTarget.alive());
}

TEST_F(FinderTest, EqualDistancesKeepTheOneTheQueryListsFirst) {
    makeEnemy("left", {-1, 0, 3});
    makeEnemy("right", {1, 0, 3});
    movement->setInputOverride(Vector3(0, 0, 1));
    step();
    // The test does not fix the order in which physics lists the two, so it repeats the query and
    // takes the first entry as the expected winner.
    auto listed = Physics::overlapSphere(player->transform().position(), finder->detectionRadius,
                                         LayerMask::of(kEnemyLayer));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(finder->currentTarget == Ref<Transform>(listed[0]->transform()));
}

TEST_F(FinderTest, TurnFollowsATargetMovedByTheFoundHook) {
    auto e = makeEnemy("E", {0, 0, 3});
    finder->OnEnemyFind.addListener([&] { e.go->transform().setPosition({3, 0, 0}); });
    // The enemy was straight ahead when found. A turn based on that earlier position would leave
    // forward.x at 0.
    step();
    EXPECT_GT(player->transform().forward().x, 0.01f);
}

TEST_F(FinderTest, NearestInConeWinsAndWritesDistanceAndMoveSet) {
    makeEnemy("far", {0, 0, 5});
    auto near = makeEnemy("near", {0, 0, 3});
    // At distance 1 this is the closest of the three, but it lies outside the cone.
    makeEnemy("behind", {0, 0, -1});
    int found = 0;
    finder->OnEnemyFind.addListener([&] { ++found; });
    step(2);
    EXPECT_TRUE(finder->currentTarget == Ref<Transform>(near.go->transform()));
    EXPECT_FLOAT_EQ(playerAnim->getFloat("EnemyDistance"), 3.0f);
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 4.0f);
    // The hook fires in each frame that has a target, not just when the target changes.
    EXPECT_EQ(found, 2);
}

TEST_F(FinderTest, ANearerEnemyOutsideTheConeDoesNotHideAFartherOneInside) {
    // Built before and after the one ahead, so the query lists the nearer ones first in one of the two runs.
    for (bool nearerFirst : {true, false}) {
        SCOPED_TRACE(nearerFirst ? "nearer ones built first" : "nearer ones built last");
        std::vector<GameObject*> built;
        auto nearer = [&] {
            built.push_back(makeEnemy("beside", {1.5f, 0, 0}).go);
            built.push_back(makeEnemy("behind", {0, 0, -1}).go);
        };
        if (nearerFirst) nearer();
        auto ahead = makeEnemy("ahead", {0, 0, 4});
        built.push_back(ahead.go);
        if (!nearerFirst) nearer();
        movement->setInputOverride(Vector3(0, 0, 1));
        step();
        EXPECT_TRUE(finder->currentTarget == Ref<Transform>(ahead.go->transform()));
        for (GameObject* go : built) engine.destroy(*go);
        step();
    }
}

TEST_F(FinderTest, EmptyLayerMaskFindsNothingEveryFrame) {
    finder->enemyLayer = LayerMask();
    makeEnemy("E", {0, 0, 2});
    int none = 0;
    finder->OnNoEnemyFind.addListener([&] { ++none; });
    step(3);
    EXPECT_FALSE(finder->currentTarget.alive());
    // Without a target the distance is set to 999, so the animator does not keep an old short
    // distance.
    EXPECT_FLOAT_EQ(playerAnim->getFloat("EnemyDistance"), 999.0f);
    EXPECT_EQ(none, 3);
}

TEST_F(FinderTest, WeaponInHandKeepsMoveSetAndSteeringSkipsOnlyTheTurn) {
    auto& holder = make("holder", &player->transform());
    // A child under a listed holder counts as a weapon in hand, which stops the finder from
    // writing move set 4.
    make("sword", &holder.transform());
    finder->weaponHandlers.push_back(holder.transform());
    makeEnemy("E", {1, 0, 3});
    movement->setInputOverride(Vector3(0, 0, 1));
    step(3);
    EXPECT_TRUE(finder->currentTarget.alive());
    // The parameter may never have been written, so its presence is checked before its value.
    EXPECT_FALSE(playerAnim->hasParameter("MoveSet_ID") && playerAnim->getFloat("MoveSet_ID") == 4.0f);
    EXPECT_TRUE(player->transform().rotation() == Quaternion::identity());
    // A zero override means no steering, so the turn held back until now takes place.
    movement->setInputOverride(Vector3::zero());
    step();
    EXPECT_GT(Quaternion::angle(player->transform().rotation(), Quaternion::identity()), 0.1f);
}

TEST_F(FinderTest, CarryingClearsTargetAndFreezesTheFinder) {
    auto e = makeEnemy("E", {0, 0, 1.5f});
    step();
    grab();
    ASSERT_TRUE(grapple->IsGrappling());
    // A marker that the finder would replace with either the enemy's distance or 999 if it still
    // wrote anything.
    playerAnim->setFloat("EnemyDistance", 42.0f);
    int hooks = 0;
    finder->OnEnemyFind.addListener([&] { ++hooks; });
    finder->OnNoEnemyFind.addListener([&] { ++hooks; });
    // Set by hand, so the check below shows that the target is cleared while carrying, not merely
    // left unset.
    finder->currentTarget = e.go->transform();
    step(2);
    EXPECT_FALSE(finder->currentTarget.alive());
    EXPECT_EQ(hooks, 0);
    EXPECT_FLOAT_EQ(playerAnim->getFloat("EnemyDistance"), 42.0f);
}

TEST_F(FinderTest, LungeMovesAtMostTheGapLessStopOnThePlane) {
    struct Case {
        float stop;
        float expectedZ;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.stop);
        player->transform().setPosition({0, 0, 0});
        // Height does not count: the gap on the plane is 1, so a stop of 0.5 leaves 0.5 to move,
        // and y stays at 0.
        auto e = makeEnemy("E", {0, 0.5f, 1});
        finder->stop = c.stop;
        step();
        finder->MoveCloserToTarget();
        step(10);
        EXPECT_NEAR(player->transform().position().z, c.expectedZ, 1e-4f);
        EXPECT_NEAR(player->transform().position().y, 0.0f, 1e-6f);
        engine.destroy(*e.go);
        step();
    }
}

TEST_F(FinderTest, LungeWithoutTargetKeepsTweensAndWithinStopOnlyStopsThem) {
    Tween::moveTo(player->transform(), {5, 0, 0}, 1.0f);
    finder->MoveCloserToTarget();
    // With no target the call returns before it touches running tweens.
    EXPECT_EQ(Tween::activeCount(player->transform()), 1);
    makeEnemy("E", {0, 0, 1.2f});
    step();
    ASSERT_TRUE(finder->currentTarget.alive());
    finder->stop = 1.5f;
    finder->MoveCloserToTarget();
    // The gap of about 1.2 is inside the stop of 1.5: the running tween is ended and no new one
    // starts.
    EXPECT_EQ(Tween::activeCount(player->transform()), 0);
}

TEST_F(FinderTest, MissingAnimatorWarnsOnceAndStillFindsTargets) {
    finder->animator = nullptr;
    makeEnemy("E", {0, 0, 2});
    step(3);
    EXPECT_TRUE(finder->currentTarget.alive());
    EXPECT_EQ(log.warnings().size(), 1u);
}
