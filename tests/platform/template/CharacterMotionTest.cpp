#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"
#include "platform/template/MovementController.h"

using namespace platform;

namespace {

// A mover walking +x at 3 m/s toward a wall whose face is at x = 1: blocked when a live character controller
// carries it, through the face when it moves freely. The controller comes and goes after the mover started.
class CharacterMotionTest : public PhysicsScene {
protected:
    GameObject& hero = object("hero", {-2, 1, 0});
    MovementController& mover = hero.addComponent<MovementController>();

    void SetUp() override {
        box("wall", {1.5f, 1, 0}, {1, 4, 4});
        // A part of its own besides the controller, so the object keeps its physics record throughout.
        auto& reach = hero.addComponent<SphereCollider>();
        reach.radius = 0.2f;
        reach.setTrigger(true);
        mover.rotateToMovement = false;
        mover.setInputOverride(Vector3(1, 0, 0));
        build();
        steps(1);
    }
    // From x = -2, one second of walking; returns where it ended.
    float walkFromStart() {
        hero.transform().setPosition({-2, 1, 0});
        steps(50);
        return hero.transform().position().x;
    }
};

TEST_F(CharacterMotionTest, AControllerAddedSwitchedAndDestroyedLaterIsUsedOnlyWhileLive) {
    EXPECT_NEAR(walkFromStart(), 1.0f, 1e-3f);

    auto& cc = hero.addComponent<CharacterController>();
    float blocked = walkFromStart();
    EXPECT_LT(blocked, 0.5f);
    EXPECT_GT(blocked, 0.3f);

    cc.setEnabled(false);
    EXPECT_NEAR(walkFromStart(), 1.0f, 1e-3f);

    cc.setEnabled(true);
    EXPECT_NEAR(walkFromStart(), blocked, 1e-3f);

    hero.setActive(false);
    hero.setActive(true);
    EXPECT_NEAR(walkFromStart(), blocked, 1e-3f);

    engine.destroy(cc);
    EXPECT_NEAR(walkFromStart(), 1.0f, 1e-3f);

    hero.addComponent<CharacterController>();
    EXPECT_NEAR(walkFromStart(), blocked, 1e-3f);
}

// Two controllers of different widths on one object: the first live one in component order moves it, so where the
// wall stops it tells which. After a controller is gone, the next live one takes over, then none.
TEST_F(CharacterMotionTest, MotionUsesTheFirstLiveControllerWhateverComesAndGoes) {
    auto& wide = hero.addComponent<CharacterController>();
    const float byWide = walkFromStart();
    EXPECT_LT(byWide, 0.5f);
    EXPECT_GT(byWide, 0.3f);

    auto& slim = hero.addComponent<CharacterController>();
    slim.radius = 0.2f;
    EXPECT_NEAR(walkFromStart(), byWide, 1e-3f);  // a second one changes nothing

    wide.setEnabled(false);
    const float bySlim = walkFromStart();
    EXPECT_GT(bySlim, 0.6f);
    EXPECT_LT(bySlim, 0.8f);
    wide.setEnabled(true);
    EXPECT_NEAR(walkFromStart(), byWide, 1e-3f);

    engine.destroy(slim);
    EXPECT_NEAR(walkFromStart(), byWide, 1e-3f);
    auto& again = hero.addComponent<CharacterController>();
    again.radius = 0.2f;
    engine.destroy(wide);
    steps(1);  // reclaimed: nothing may reach it from here on
    EXPECT_NEAR(walkFromStart(), bySlim, 1e-3f);

    engine.destroy(again);
    steps(1);
    EXPECT_NEAR(walkFromStart(), 1.0f, 1e-3f);
}

}  // namespace
