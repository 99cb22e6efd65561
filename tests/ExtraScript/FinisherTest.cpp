/*
 * Checks finisher spots: trigger boxes that list enemies, light an outline and start a paired
 * animation for the player and a victim. A start asks for a free spot, a player close enough, a
 * listed enemy or a recent entry, and two animators; it then snaps both, tells their receivers and
 * stays busy until a timed or manual exit. Most tests carry an enemy in by the grapple, whose
 * capsule is off meanwhile, so they lean on the short grace after an entry. The last test drives
 * the receiver alone.
 */
#include <gtest/gtest.h>

#include "support/ArenaFixture.h"

using namespace platform;

class FinisherTest : public ArenaFixture {
protected:
    FinisherSpot* spot = nullptr;
    Transform* playerSnap = nullptr;
    Transform* enemySnap = nullptr;
    Animator* outline = nullptr;

    FinisherSpot& makeSpot(const Vector3& pos, const std::string& name = "Spot") {
        auto& go = make(name);
        go.transform().setPosition(pos);
        auto& box = go.addComponent<BoxCollider>();
        // With a depth of 3 the box reaches 1.5 either way, so the default spot at z = 20 covers z
        // from 18.5 to 21.5.
        box.size = {3, 2, 3};
        box.setTrigger(true);
        auto& s = go.addComponent<FinisherSpot>();
        auto& ps = make("PlayerSnap", &go.transform());
        ps.transform().setLocalPosition({0, 0, -0.6f});
        auto& es = make("EnemySnap", &go.transform());
        es.transform().setLocalPosition({0, 0, 0.6f});
        // The half turn makes the victim face the player: for the default spot the two stand at z
        // = 19.4 and 20.6, looking at each other.
        es.transform().setLocalRotation(Quaternion::euler(0, 180, 0));
        s.playerSnapPoint = ps.transform();
        s.enemySnapPoint = es.transform();
        return s;
    }
    void SetUp() override {
        makePlayer();
        spot = &makeSpot({0, 0, 20});
        playerSnap = spot->playerSnapPoint.get();
        enemySnap = spot->enemySnapPoint.get();
        auto& highlight = make("Highlight");
        outline = &highlight.addComponent<Animator>();
        spot->outlineComponents.push_back(*outline);
    }
    Enemy carryEnemy() {
        auto e = makeEnemy("E", {0, 0, 1});
        // Added after makeEnemy, so it must come before the step that runs its creation, and
        // before the grab.
        e.go->addComponent<FinisherModeReceiver>();
        step();
        grab();
        return e;
    }
    void walkInto(const Vector3& pos) {
        player->transform().setPosition(pos);
        // The move is a jump, and the steps after it let the trigger enter and leave events arrive
        // before a test reads the spot.
        step(2);
    }
};

TEST_F(FinisherTest, HighlightFollowsEnemyAndPlayerInside) {
    step();
    EXPECT_FALSE(outline->enabled());
    makeEnemy("Inside", {0.5f, 0, 20});
    step(2);
    // An enemy alone does not light the outline; the player has to be inside as well.
    EXPECT_FALSE(outline->enabled());
    walkInto({0, 0, 19.5f});
    EXPECT_TRUE(spot->isPlayerInside());
    EXPECT_TRUE(outline->enabled());
    EXPECT_TRUE(finisherInput->currentSpotRef() == Ref<FinisherSpot>(spot));
    walkInto({0, 0, 0});
    EXPECT_FALSE(outline->enabled());
    EXPECT_FALSE(finisherInput->currentSpotRef().alive());
}

TEST_F(FinisherTest, AutoFinisherSnapsPlaysAndEndsAfterItsDuration) {
    auto e = carryEnemy();
    int enters = 0, exits = 0;
    playerReceiver->OnEnterFinisher.addListener([&] { ++enters; });
    playerReceiver->OnExitFinisher.addListener([&] { ++exits; });
    walkInto({0, 0, 19});
    EXPECT_TRUE(spot->TryStartFinisher(*player, *e.go));
    EXPECT_TRUE(spot->isBusyNow());
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(player->transform().position() == playerSnap->position());
    EXPECT_TRUE(e.go->transform().position() == enemySnap->position());
    EXPECT_TRUE(e.go->transform().rotation() == enemySnap->rotation());
    EXPECT_EQ(e.go->transform().parent(), anchor);  // still carried
    // The start asks for the new state, but the animator changes to it at the next step, so the
    // old state still shows here.
    EXPECT_NE(playerAnim->currentStateName(0), "WallFinisher_Attacker");
    step();
    EXPECT_EQ(playerAnim->currentStateName(0), "WallFinisher_Attacker");
    EXPECT_EQ(e.anim->currentStateName(0), "WallFinisher_Victim");
    EXPECT_FALSE(spot->TryStartFinisher(*player, *e.go));  // busy
    step(124);  // 2.48 s
    EXPECT_TRUE(spot->isBusyNow());
    // The finisher lasts 2.5 s, and these two frames of 0.02 s carry the clock past it.
    step(2);
    EXPECT_FALSE(spot->isBusyNow());
    EXPECT_EQ(exits, 1);
    // The end of a finisher does not release the carried enemy.
    EXPECT_TRUE(grapple->IsGrappling());
}

TEST_F(FinisherTest, ExitBoundToAReceiversExitHookEndsTheFinisherOnce) {
    auto e = carryEnemy();
    int exits = 0, enemyExits = 0;
    playerReceiver->OnExitFinisher.addListener([&] { ++exits; });
    // The exit raises this hook, which asks the spot to exit again. The nested call must do
    // nothing, so that each receiver leaves once.
    playerReceiver->OnExitFinisher.addOperation(*spot, "ExitCurrentFinisher");
    e.go->getComponent<FinisherModeReceiver>()->OnExitFinisher.addListener([&] { ++enemyExits; });
    walkInto({0, 0, 19});
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    step(130);
    EXPECT_FALSE(spot->isBusyNow());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(enemyExits, 1);
}

TEST_F(FinisherTest, StartChecksDistanceGraceAndAnimators) {
    auto e = carryEnemy();
    // The spot's own position at exactly the limit passes; a hair farther does not.
    player->transform().setPosition({0, 0, 18});
    step(20);  // grace from the entry is over; the carried enemy's capsule is off, so it is not listed
    // The distance of 2 passes here; the start is refused because the enemy is neither listed nor
    // covered by the grace.
    EXPECT_FALSE(spot->TryStartFinisher(*player, *e.go));
    // A tagged collider on a child gets the carried enemy listed although its own capsule is off,
    // so the distance becomes the only thing left to test.
    auto& hitbox = make("Hitbox", &e.go->transform());
    hitbox.setTag("Enemy");
    hitbox.setLayer(3);
    hitbox.addComponent<SphereCollider>().radius = 0.3f;
    step(20);
    player->transform().setPosition({0, 0, 17.99f});
    step(20);
    EXPECT_FALSE(spot->TryStartFinisher(*player, *e.go));
    // No step follows this move, so the enemy list is the one the earlier steps built.
    player->transform().setPosition({0, 0, 18.0f});
    EXPECT_TRUE(spot->TryStartFinisher(*player, *e.go));
}

TEST_F(FinisherTest, GraceAfterAnyEntryPassesTheEnemyTest) {
    auto e = carryEnemy();
    player->transform().setPosition({0, 0, 19});
    // At 0.02 s a frame this is 0.4 s, twice the grace, so the player's own entry no longer
    // counts.
    step(20);
    // This object has no enemy tag and is not the one handed to the spot, yet its entry opens the
    // grace for the carried enemy.
    auto& thrown = make("Thrown");
    thrown.transform().setPosition({1, 0, 20});
    thrown.addComponent<SphereCollider>();
    step(2);
    EXPECT_TRUE(spot->TryStartFinisher(*player, *e.go));
}

TEST_F(FinisherTest, GraceHoldsFromTheClockStartBeforeAnythingEntered) {
    auto far = makeEnemy("Far", {10, 0, 0});
    EXPECT_TRUE(spot->CanUseSpot(*far.go));
    step(1, 0.2f);
    // The grace limit is inclusive, and one more frame ends it.
    EXPECT_TRUE(spot->CanUseSpot(*far.go));  // 0.2 s exactly
    step();
    EXPECT_FALSE(spot->CanUseSpot(*far.go));
}

TEST_F(FinisherTest, EnemyWithTwoTaggedCollidersIsListedOnceAndTheFirstLeaveRemovesIt) {
    auto e = makeEnemy("E", {0.5f, 0, 20});
    auto& hitbox = make("Hitbox", &e.go->transform());
    hitbox.setTag("Enemy");
    auto& sphere = hitbox.addComponent<SphereCollider>();
    sphere.radius = 0.3f;
    step(2);
    EXPECT_EQ(spot->enemiesInsideCount(), 1u);
    // Switching a collider off counts as leaving the trigger.
    sphere.setEnabled(false);
    step();
    EXPECT_EQ(spot->enemiesInsideCount(), 0u);  // the capsule is still inside
}

TEST_F(FinisherTest, MissingAnimatorWarns) {
    auto& bare = make("Bare");
    bare.transform().setPosition({0, 0, 20});
    step();
    player->transform().setPosition({0, 0, 19});
    step();
    // Neither object has an Animator, and both stand close enough within the first moments of the
    // clock, so the missing animator is what refuses the start.
    auto& playerless = make("NoAnim");
    playerless.transform().setPosition({0, 0, 19});
    EXPECT_FALSE(spot->TryStartFinisher(playerless, bare));
    EXPECT_TRUE(log.contains("Finisher failed: Animator missing."));
}

TEST_F(FinisherTest, MissingSnapPointsWarnOnceAndTheFinisherStillRuns) {
    auto e = carryEnemy();
    walkInto({0, 0, 19});
    spot->playerSnapPoint = nullptr;
    spot->enemySnapPoint = nullptr;
    Vector3 playerBefore = player->transform().position();
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    EXPECT_TRUE(player->transform().position() == playerBefore);
    step(130);
    // The carried enemy is not listed, so the player leaves and comes back to open a new grace for
    // the second start.
    walkInto({0, 0, 0});
    walkInto({0, 0, 19});
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "FinisherSpot: 'playerSnapPoint' is not set; the player is not snapped.",
                                  "FinisherSpot: 'enemySnapPoint' is not set; the enemy is not snapped."}));
}

TEST_F(FinisherTest, ManualEndFreezesTheVictimUntilSomethingExits) {
    spot->endType = FinisherSpot::FinisherEndType::Manual;
    auto e = carryEnemy();
    auto* enemyReceiver = e.go->getComponent<FinisherModeReceiver>();
    walkInto({0, 0, 19});
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    // These 4 s are well past the 2.5 s at which an automatic finisher would have ended.
    step(200);
    EXPECT_TRUE(spot->isBusyNow());
    EXPECT_TRUE(enemyReceiver->isFrozenForGood());
    spot->ExitCurrentFinisher();
    EXPECT_FALSE(spot->isBusyNow());
    EXPECT_TRUE(e.body->isKinematic());  // the frozen victim ignored the exit
}

TEST_F(FinisherTest, EarlyExitFreesTheSpotAndTheOldRoutineEndsWhateverRunsLater) {
    auto e = carryEnemy();
    walkInto({0, 0, 19});
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    step(50);  // 1 s
    spot->ExitCurrentFinisher();
    EXPECT_FALSE(spot->isBusyNow());
    // Re-enter for the grace and start again; the first routine's exit comes at its own time.
    walkInto({0, 0, 0});
    walkInto({0, 0, 19});
    ASSERT_TRUE(spot->TryStartFinisher(*player, *e.go));
    // The second start comes 1.08 s after the first: 50 frames, then two walks of 2. With 80 more
    // frames, 2.68 s have passed since the first start but only 1.6 s since the second, so the
    // exit seen here belongs to the first routine.
    step(80);  // first routine's 2.5 s have passed
    EXPECT_FALSE(spot->isBusyNow());
}

TEST_F(FinisherTest, InputHandsTheCarriedEnemyOnlyInsideASpot) {
    carryEnemy();
    tap("E");  // grapple's step runs first by default: plain release, no finisher
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_FALSE(spot->isBusyNow());
}

TEST_F(FinisherTest, FinisherInputAheadOfTheGrappleStartsTheFinisherAndTheGrappleStillReleases) {
    // SetUp already built a player with the default order, so it is removed and a step is run
    // before the other one is made.
    engine.destroy(*player);
    step();
    makePlayer(true);
    carryEnemy();
    walkInto({0, 0, 19});
    // Both components read this one key press in the same frame. The finisher input has to run
    // first, while the enemy is still carried.
    tap("E");
    EXPECT_TRUE(spot->isBusyNow());
    EXPECT_FALSE(grapple->IsGrappling());  // same frame: the grapple's step released it
}

// The boxes cover z from 18.5 to 21.5 and from 20.5 to 23.5, so 21 lies in both and 23 in the
// second alone.
TEST_F(FinisherTest, OverlappingSpotsTrackTheLastEntered) {
    auto& second = makeSpot({0, 0, 22}, "Spot2");
    step();
    walkInto({0, 0, 19.5f});  // the first only
    EXPECT_TRUE(finisherInput->currentSpotRef() == Ref<FinisherSpot>(spot));
    walkInto({0, 0, 21.0f});  // both: the second, entered last, becomes current
    EXPECT_TRUE(finisherInput->currentSpotRef() == Ref<FinisherSpot>(second));
    walkInto({0, 0, 23});  // leaves the first only
    EXPECT_TRUE(finisherInput->currentSpotRef() == Ref<FinisherSpot>(second));
    walkInto({0, 0, 30});
    EXPECT_FALSE(finisherInput->currentSpotRef().alive());
}

TEST(FinisherModeReceiverContract, FreezeExitAndReEnter) {
    // Declared before the engine, so it is destroyed after it and still captures what the engine
    // logs while shutting down.
    LogCapture log;
    Engine engine;
    auto& go = engine.createObject("Victim");
    auto& body = go.addComponent<Rigidbody>();
    auto& capsule = go.addComponent<CapsuleCollider>();
    auto& r = go.addComponent<FinisherModeReceiver>();
    auto& script = go.addComponent<Animator>();
    script.setEnabled(false);
    r.scriptsToDisable.push_back(script);
    int enters = 0, exits = 0;
    r.OnEnterFinisher.addListener([&] { ++enters; });
    r.OnExitFinisher.addListener([&] { ++exits; });
    auto& bystander = engine.createObject("NoReceiver");
    engine.frame(0.02f);
    // A message to an object without a handler for it passes silently.
    engine.sendMessage(bystander, "EnterFinisherMode");
    engine.sendMessage(bystander, "ExitFinisherMode");
    EXPECT_TRUE(log.warnings().empty() && log.infos().empty());
    body.setVelocity({3, 0, 0});
    engine.sendMessage(go, "EnterFinisherMode");
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(capsule.enabled());
    r.FreezePermanently();
    engine.sendMessage(go, "ExitFinisherMode");
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(body.isKinematic());
    // Entering again lifts the permanent freeze, so the exit that follows takes effect.
    engine.sendMessage(go, "EnterFinisherMode");
    engine.sendMessage(go, "ExitFinisherMode");
    EXPECT_EQ(enters, 2);  // the second enter repeats the first
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(body.isKinematic());
    // The velocity of 3 from before the finisher does not come back with the dynamic body.
    EXPECT_TRUE(body.velocity() == Vector3::zero());
    EXPECT_TRUE(capsule.enabled());
    EXPECT_TRUE(script.enabled());  // on after the exit although it was off before
}
