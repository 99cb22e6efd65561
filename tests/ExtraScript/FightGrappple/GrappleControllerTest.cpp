/*
 * Follows a grab from the key press to the release. The finder picks a target, the key starts an
 * attempt, PerformGrab seats the enemy on the player's anchor, and each carried frame writes move
 * set 5 and passes on the input magnitude until the release key or the enemy's destruction ends
 * it. The arena fixture supplies the player, the enemies and the key taps.
 */
#include <gtest/gtest.h>

#include "support/ArenaFixture.h"

using namespace platform;

class GrappleTest : public ArenaFixture {
protected:
    void SetUp() override { makePlayer(); }
};

TEST_F(GrappleTest, GrabLandsAtExactlyTheRangeAndNotBeyond) {
    struct Case {
        float distance;
        bool grabbed;
    };
    // The range limit of 1.8 is inclusive, and a miss must also end the attempt, or the next grab
    // key would be ignored as pending.
    for (Case c : {Case{1.8f, true}, Case{1.81f, false}}) {
        SCOPED_TRACE(c.distance);
        auto e = makeEnemy("E", {0, 0, c.distance});
        step();
        grab();
        EXPECT_EQ(grapple->IsGrappling(), c.grabbed);
        EXPECT_FALSE(grapple->isTryingToGrabNow());
        grapple->ReleaseEnemy();
        // The enemy is removed so that the next distance is tested with one candidate in front of
        // the player.
        engine.destroy(*e.go);
        step();
    }
}

TEST_F(GrappleTest, GrabSeatsTheEnemyOnTheAnchorAndFreezesIt) {
    auto e = makeEnemy("E", {0.3f, 0, 1.2f});
    auto& script = e.go->addComponent<Animator>();  // any switchable component stands in for a script
    e.receiver->scriptsToToggle.push_back(script);
    e.body->setVelocity({1, 0, 0});
    step();
    grab();
    ASSERT_TRUE(grapple->IsGrappling());
    EXPECT_EQ(e.go->transform().parent(), anchor);
    EXPECT_TRUE(e.go->transform().position() == anchor->position());
    EXPECT_TRUE(e.go->transform().rotation() == anchor->rotation());
    EXPECT_FALSE(script.enabled());
    EXPECT_TRUE(e.body->isKinematic());
    EXPECT_TRUE(e.body->velocity() == Vector3::zero());
    EXPECT_FALSE(e.capsule->enabled());
    EXPECT_FALSE(finder->currentTarget.alive());
}

TEST_F(GrappleTest, TargetOnAChildWithoutItsOwnReceiverIsNotGrabbed) {
    auto& parent = make("EnemyRoot");
    parent.addComponent<GrappleReceiver>();
    auto& child = make("Hitbox", &parent.transform());
    child.setLayer(kEnemyLayer);
    child.transform().setPosition({0, 0, 1});
    child.addComponent<SphereCollider>();
    step();
    // The finder does accept the child, so the failed grab comes from the receiver lookup, which
    // does not climb to the parent.
    ASSERT_TRUE(finder->currentTarget.alive());
    grab();
    EXPECT_FALSE(grapple->IsGrappling());
}

TEST_F(GrappleTest, GrabKeyIgnoredWhilePendingOrCarrying) {
    makeEnemy("E", {0, 0, 1});
    step();
    tap("F");
    EXPECT_TRUE(grapple->isTryingToGrabNow());
    EXPECT_TRUE(playerAnim->getTriggerSet("TryGrapple"));
    // Clearing the trigger by hand makes a second press visible if it were to set it again.
    playerAnim->resetTrigger("TryGrapple");
    tap("F");
    EXPECT_FALSE(playerAnim->getTriggerSet("TryGrapple"));
    // Called directly to move from a pending attempt to a carry, the second state in which the key
    // is ignored.
    grapple->PerformGrab();
    tap("F");
    EXPECT_FALSE(playerAnim->getTriggerSet("TryGrapple"));
}

TEST_F(GrappleTest, CarryHoldsMoveSetsAndReleaseRestoresEverything) {
    auto e = makeEnemy("E", {0, 0, 1}, false);
    auto& arm = make("Arm", &e.go->transform());
    auto& limb = arm.addComponent<Rigidbody>();
    limb.setUseGravity(false);
    e.receiver = &e.go->addComponent<GrappleReceiver>();  // takes its bodies at creation, the arm's included
    e.anim->setFloat("MoveSet_ID", 2.0f);
    int grappled = 0, exited = 0;
    e.receiver->OnGrappled.addListener([&] { ++grappled; });
    e.receiver->OnExitGrapple.addListener([&] { ++exited; });
    step();
    grab();
    movement->setInputOverride(Vector3(0, 0, 0.5f));
    step(3);
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 5.0f);
    EXPECT_FLOAT_EQ(e.anim->getFloat("MoveSet_ID"), 5.0f);
    EXPECT_FLOAT_EQ(e.anim->getFloat("InputMagnitude"), 0.5f);
    // The hook is raised again on carried frames, not once per grab, so listeners must expect
    // repeated calls.
    EXPECT_GE(grappled, 3);
    Vector3 worldBefore = e.go->transform().position();
    tap("E");
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_EQ(e.go->transform().parent(), nullptr);
    // Unparenting keeps the world position, so the enemy stays where it was held.
    EXPECT_TRUE(e.go->transform().position() == worldBefore);
    EXPECT_FLOAT_EQ(e.anim->getFloat("MoveSet_ID"), 2.0f);
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 4.0f);  // the value the finder had written at the grab
    EXPECT_FALSE(e.body->isKinematic());
    EXPECT_TRUE(e.body->velocity() == Vector3::zero());
    EXPECT_TRUE(limb.isKinematic());  // only the root body becomes dynamic again
    EXPECT_TRUE(e.capsule->enabled());
    EXPECT_EQ(exited, 1);
    int after = grappled;
    step(2);
    EXPECT_EQ(grappled, after);
}

TEST_F(GrappleTest, ReleaseBoundToTheReceiversExitHookRunsOnce) {
    auto e = makeEnemy("E", {0, 0, 1});
    int exited = 0;
    e.receiver->OnExitGrapple.addListener([&] { ++exited; });
    // The release raises this hook, which calls the release again from inside itself. The nested
    // call must find nothing carried, or the exit would be raised twice or without end.
    e.receiver->OnExitGrapple.addOperation(*grapple, "ReleaseEnemy");
    step();
    grab();
    ASSERT_TRUE(grapple->IsGrappling());
    tap("E");
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_EQ(exited, 1);
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 4.0f);
}

TEST_F(GrappleTest, DestroyedCarriedEnemyEndsTheCarryWithoutRestoring) {
    auto e = makeEnemy("E", {0, 0, 1});
    step();
    grab();
    step();
    engine.destroy(*e.go);
    EXPECT_FALSE(grapple->IsGrappling());
    // The reference still names the destroyed enemy, so isSet alone does not tell whether somebody
    // is being carried.
    EXPECT_TRUE(grapple->CurrentGrabbedEnemy().isSet());
    step(2);
    // The carry value 5 stays, since the path for a destroyed enemy does not put the player's
    // earlier move set back.
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 5.0f);
    grapple->ReleaseEnemy();  // nothing carried: nothing happens
    EXPECT_TRUE(log.warnings().empty());
    // At 2 units the enemy is beyond the grab range of 1.8 but still within the finder's reach.
    makeEnemy("Next", {0, 0, 2});
    step();
    EXPECT_TRUE(finder->currentTarget.alive());  // the finder runs again
}

TEST_F(GrappleTest, ReleaseKeyWithoutCarryDoesNothing) {
    tap("E");
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(GrappleTest, WithoutAMovementControllerTheCarryWarnsOnceAndPassesNoInput) {
    auto e = makeEnemy("E", {0, 0, 1});
    // A value of 0.7 would show a write of any other magnitude, including 0.
    e.anim->setFloat("InputMagnitude", 0.7f);
    step();
    grab();
    engine.destroy(*movement);
    step(3);
    EXPECT_TRUE(grapple->IsGrappling());
    EXPECT_FLOAT_EQ(playerAnim->getFloat("MoveSet_ID"), 5.0f);
    EXPECT_FLOAT_EQ(e.anim->getFloat("InputMagnitude"), 0.7f);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "GrappleController: 'cc' is not set; the input magnitude is not passed on."}));
}
