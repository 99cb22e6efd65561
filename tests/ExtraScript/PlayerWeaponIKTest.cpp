/*
 * Checks how a character's hands are tied to the grips of the weapon it holds. A refresh searches
 * the right weapon root, then the left, and remembers the grips it finds; each later animator IK
 * pass copies their current pose into the hand goals with full weight. The tests therefore place
 * weapons, refresh, step, and then read the goals back from the animator. Clearing zeroes the
 * weights directly, while a refresh that finds nothing just stops the writing.
 */
#include <gtest/gtest.h>

#include "ExtraScript/PlayerWeaponIK.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
using Goal = AvatarIKGoal;

class PlayerWeaponIKTest : public EngineFixture {
protected:
    PlayerWeaponIKTest() {
        auto& body = make("character");
        animator = &body.addComponent<Animator>();
        // Hand goals are written in the animator's IK pass, so that pass has to be switched on for
        // the layer.
        animator->setLayerIK(0, true);
        ik = &body.addComponent<PlayerWeaponIK>();
        ik->animator = animator;
        rightRoot = &make("right-root", &body.transform()).transform();
        leftRoot = &make("left-root", &body.transform()).transform();
        ik->rightWeaponRoot = rightRoot;
        ik->leftWeaponRoot = leftRoot;
        step();
    }
    Transform& grip(const std::string& name, Transform& parent, Vector3 at) {
        auto& t = make(name, &parent).transform();
        t.setPosition(at);
        // The yaw follows from x, so grips at different x differ in rotation too: x = 1 gives 10
        // degrees and x = 2 gives 20. A hand on the wrong grip then fails on both values.
        t.setRotation(Quaternion::euler(0, at.x * 10, 0));
        return t;
    }
    WeaponIKTargets& weapon(const std::string& name, Transform& root, Transform* right, Transform* left) {
        auto& w = make(name, &root).addComponent<WeaponIKTargets>();
        w.rightHandIK = right;
        w.leftHandIK = left;
        return w;
    }
    void expectHeld(Goal g, const Transform& t) {
        EXPECT_EQ(animator->getIKPositionWeight(g), 1.0f);
        EXPECT_EQ(animator->getIKRotationWeight(g), 1.0f);
        EXPECT_TRUE(animator->getIKPosition(g) == t.position());
        EXPECT_TRUE(animator->getIKRotation(g) == t.rotation());
    }
    // Relies on a goal nobody has written having zero weight and a zero position, so it fits only
    // hands that no earlier pass has driven.
    void expectUntouched(Goal g) {
        EXPECT_EQ(animator->getIKPositionWeight(g), 0.0f);
        EXPECT_TRUE(animator->getIKPosition(g) == Vector3::zero());
    }
    Animator* animator;
    PlayerWeaponIK* ik;
    Transform* rightRoot;
    Transform* leftRoot;
};
}  // namespace

TEST_F(PlayerWeaponIKTest, HandsFollowTheGripsInEveryPass) {
    auto& sword = make("sword", rightRoot);
    auto& r = grip("r", sword.transform(), {1, 1, 0});
    auto& l = grip("l", sword.transform(), {2, 1, 0});
    weapon("sword-ik", sword.transform(), &r, &l);
    step();
    // The weapon has been in place for a whole frame, yet nothing is held: grips are looked up on
    // a refresh, not on every pass.
    expectUntouched(Goal::RightHand);
    ik->RefreshWeaponIK();
    step();
    expectHeld(Goal::RightHand, r);
    expectHeld(Goal::LeftHand, l);
    // No refresh follows the move. The grip itself is remembered, not its pose, so the hand goes
    // along.
    r.setPosition({3, 3, 3});
    step();
    expectHeld(Goal::RightHand, r);
}

TEST_F(PlayerWeaponIKTest, BothRootsUnsetLeaveTheHandsAlone) {
    ik->rightWeaponRoot = nullptr;
    ik->leftWeaponRoot = nullptr;
    ik->RefreshWeaponIK();
    step(2);
    expectUntouched(Goal::RightHand);
    expectUntouched(Goal::LeftHand);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlayerWeaponIKTest, RightWeaponWithoutGripsSendsTheSearchToTheLeftRoot) {
    // A weapon with neither grip set does not count as found, so the search carries on to the
    // other root.
    weapon("empty-gun", *rightRoot, nullptr, nullptr);
    auto& r = grip("r", *leftRoot, {1, 0, 0});
    auto& l = grip("l", *leftRoot, {2, 0, 0});
    weapon("shield", *leftRoot, &r, &l);
    ik->RefreshWeaponIK();
    step();
    expectHeld(Goal::RightHand, r);
    expectHeld(Goal::LeftHand, l);
}

TEST_F(PlayerWeaponIKTest, LeftGripOnlyStopsTheSearchAndLeavesTheRightHandAlone) {
    auto& l = grip("l", *rightRoot, {2, 0, 0});
    weapon("dagger", *rightRoot, nullptr, &l);
    auto& other = grip("other", *leftRoot, {5, 0, 0});
    // Both hands point at the far grip at x = 5, so if the search went on to fill in the missing
    // right hand, it would show.
    weapon("shield", *leftRoot, &other, &other);
    ik->RefreshWeaponIK();
    step();
    expectUntouched(Goal::RightHand);
    expectHeld(Goal::LeftHand, l);
}

TEST_F(PlayerWeaponIKTest, SearchOrderIsRootFirstThenDepthFirstSkippingInactiveObjects) {
    auto& a = grip("a", *rightRoot, {1, 0, 0});
    auto& b = grip("b", *rightRoot, {2, 0, 0});
    auto& c = grip("c", *rightRoot, {3, 0, 0});
    auto& holstered = make("holstered", rightRoot);
    auto& drawn = make("drawn", rightRoot);
    weapon("inactive-child", holstered.transform(), &a, &a);
    weapon("active-child", drawn.transform(), &b, &b);
    // The holstered weapon comes first among the children and would win with grip a if inactive
    // objects were searched.
    holstered.setActive(false);
    ik->RefreshWeaponIK();
    step();
    expectHeld(Goal::RightHand, b);
    // A component on the root itself beats those on its children, so the right hand moves from b
    // to c although the drawn weapon is still active.
    auto& onRoot = rightRoot->gameObject().addComponent<WeaponIKTargets>();
    onRoot.rightHandIK = &c;
    ik->RefreshWeaponIK();
    step();
    expectHeld(Goal::RightHand, c);
}

TEST_F(PlayerWeaponIKTest, RefreshThatFindsNothingForgetsOldGripsWithoutWritingWeights) {
    auto& sword = make("sword", rightRoot);
    auto& r = grip("r", sword.transform(), {1, 0, 0});
    weapon("sword-ik", sword.transform(), &r, nullptr);
    ik->RefreshWeaponIK();
    step();
    sword.setActive(false);
    ik->RefreshWeaponIK();
    // Moved after the refresh, so a grip that was still remembered would pull the goal to 9, 9, 9.
    r.setPosition({9, 9, 9});
    step();
    EXPECT_EQ(animator->getIKPositionWeight(Goal::RightHand), 1.0f) << "only ClearWeaponIK zeroes the weights";
    EXPECT_FALSE(animator->getIKPosition(Goal::RightHand) == Vector3(9, 9, 9));
}

TEST_F(PlayerWeaponIKTest, ClearZeroesBothHandsAtOnce) {
    auto& r = grip("r", *rightRoot, {1, 0, 0});
    auto& l = grip("l", *rightRoot, {2, 0, 0});
    weapon("sword", *rightRoot, &r, &l);
    ik->RefreshWeaponIK();
    step();
    // The weights are read with no step in between, so the clear has to write them itself and not
    // leave it to the next pass.
    ik->ClearWeaponIK();
    for (Goal g : {Goal::RightHand, Goal::LeftHand}) {
        EXPECT_EQ(animator->getIKPositionWeight(g), 0.0f);
        EXPECT_EQ(animator->getIKRotationWeight(g), 0.0f);
    }
    // The pass after the clear must not bring the weight back to 1, which shows that the grips
    // were forgotten as well.
    r.setPosition({7, 7, 7});
    step();
    EXPECT_EQ(animator->getIKPositionWeight(Goal::RightHand), 0.0f);
}

TEST_F(PlayerWeaponIKTest, DestroyedGripStopsItsHandsWrites) {
    auto& r = grip("r", *rightRoot, {1, 0, 0});
    auto& l = grip("l", *rightRoot, {2, 0, 0});
    weapon("sword", *rightRoot, &r, &l);
    ik->RefreshWeaponIK();
    step();
    // Copied before the destroy, because the reference to the grip must not be used afterwards.
    Vector3 last = r.position();
    engine.destroy(r.gameObject());
    l.setPosition({4, 4, 4});
    step();
    // The goal keeps the last pose written to it, while the other hand goes on following its own
    // grip.
    EXPECT_TRUE(animator->getIKPosition(Goal::RightHand) == last);
    expectHeld(Goal::LeftHand, l);
}

TEST_F(PlayerWeaponIKTest, MissingAnimatorWarnsOnceAndWritesNothing) {
    auto& r = grip("r", *rightRoot, {1, 0, 0});
    weapon("sword", *rightRoot, &r, nullptr);
    ik->animator = nullptr;
    ik->RefreshWeaponIK();
    // Three passes and the clear below all lack the animator, yet together they give one warning.
    step(3);
    ik->ClearWeaponIK();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"PlayerWeaponIK: 'animator' is not set; hand IK is not written."});
    expectUntouched(Goal::RightHand);
}
