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

}  // namespace
