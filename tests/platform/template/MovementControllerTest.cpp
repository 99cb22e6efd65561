/*
 * Gives a MovementController axis values or an input override, steps the engine and checks the
 * input vector, the position and the facing. The input is limited to length 1, turned by the
 * camera's heading if there is one, and reaches the object through applyMotion(). At 0.02 s a
 * frame and 3 m/s, 50 steps cover 3 units.
 */
#include "platform/template/MovementController.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class MovementControllerTest : public EngineFixture {
protected:
    GameObject& hero = make("hero");
    MovementController& mover = hero.addComponent<MovementController>();
};

TEST_F(MovementControllerTest, ReadsTheAxesIntoAClampedInput) {
    Input::setAxis("Horizontal", 1.0f);
    Input::setAxis("Vertical", 1.0f);
    step();
    // Full deflection on both axes has length 1.41 and is scaled down to 1, which leaves about
    // 0.707 on each. The shorter input of -0.5 further down passes unscaled.
    float h = std::sqrt(0.5f);
    EXPECT_EQ(mover.input(), Vector3(h, 0, h));
    EXPECT_NEAR(mover.inputMagnitude(), 1.0f, 1e-5f);
    Input::setAxis("Horizontal", 0.0f);
    Input::setAxis("Vertical", -0.5f);
    step();
    EXPECT_EQ(mover.input(), Vector3(0, 0, -0.5f));
    EXPECT_NEAR(mover.inputMagnitude(), 0.5f, 1e-6f);
}

TEST_F(MovementControllerTest, MovesAtMoveSpeedAndFacesTheMotion) {
    Input::setAxis("Horizontal", 1.0f);
    step(50);  // 1 s
    EXPECT_EQ(hero.transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(hero.transform().forward(), Vector3(1, 0, 0));
}

TEST_F(MovementControllerTest, CameraTurnsTheInputOnTheGroundPlane) {
    Transform& cam = make("camera").transform();
    cam.setRotation(Quaternion::euler(60, 90, 0));  // looking down and to +x
    mover.cameraTransform = &cam;
    mover.rotateToMovement = false;
    // The camera's 60 degree pitch must not shorten the motion: only its heading counts, so
    // forward input becomes a full unit along +x.
    mover.setInputOverride(Vector3(0, 0, 1));
    step(50);
    EXPECT_EQ(hero.transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(hero.transform().rotation(), Quaternion::identity());
}

TEST_F(MovementControllerTest, NoInputNoMotionAndADestroyedCameraIsIgnored) {
    Transform& cam = make("camera").transform();
    cam.setRotation(Quaternion::euler(0, 90, 0));
    mover.cameraTransform = &cam;
    hero.transform().setRotation(Quaternion::euler(0, 45, 0));
    // Without input there is no direction to face, so the 45 degree heading has to survive.
    step(5);
    EXPECT_EQ(hero.transform().position(), Vector3::zero());
    EXPECT_EQ(hero.transform().rotation(), Quaternion::euler(0, 45, 0));
    // The camera faced +x, so walking along +z afterwards shows that the input is used unturned
    // once the camera is gone.
    engine.destroy(cam.gameObject());
    mover.setInputOverride(Vector3(0, 0, 2));  // clamped to length 1
    step(50);
    EXPECT_EQ(hero.transform().position(), Vector3(0, 0, 3));
    EXPECT_EQ(mover.cameraTransform, nullptr);
}

TEST_F(MovementControllerTest, MotionGoesThroughApplyMotion) {
    struct Recording : MovementController {
        Vector3 total{};
        // Records the motion instead of applying it: ten frames at 1 m/s sum to 0.2, while the
        // object stays at the origin because nothing else moves it.
        void applyMotion(const Vector3& delta) override { total += delta; }
    };
    auto& r = make("other").addComponent<Recording>();
    r.moveSpeed = 1.0f;
    r.setInputOverride(Vector3(0, 0, 1));
    step(10);
    EXPECT_EQ(r.total, Vector3(0, 0, 0.2f));
    EXPECT_EQ(r.transform().position(), Vector3::zero());
}

}  // namespace
