/*
 * Runs the add-on on a tilted camera, one engine frame at a time, and checks how its strength
 * decays and where the camera ends up. A shake starts either through Shake or through the
 * ShakeCamera flag, which the next frame consumes. Strength is read before a step because that
 * value bounds the offset the step may apply.
 */
#include "ExtraScript/CameraShakeAddon.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class CameraShakeAddonTest : public EngineFixture {
protected:
    CameraShakeAddon* addon = nullptr;
    Transform* cam = nullptr;
    void SetUp() override {
        Random::initState(11);
        auto& go = make("Camera");
        go.transform().setPosition({0, 5, -10});
        go.transform().setRotation(Quaternion::euler(20, 0, 0));
        cam = &go.transform();
        addon = &go.addComponent<CameraShakeAddon>();
        step();
    }
};
}  // namespace

TEST_F(CameraShakeAddonTest, DefaultShakeRunsExactlyTwentyFramesWithFallingStrengthThenLeavesTheObjectAlone) {
    const Vector3 centre = cam->position();
    addon->Shake();
    for (int frame = 0; frame < 20; ++frame) {
        // Frame 0 sees 0.02 and frame 19 sees 0.001, so the twentieth step uses up the rest.
        float s = addon->shakeStrength();
        EXPECT_NEAR(s, 0.02f - 0.001f * static_cast<float>(frame), 1e-6f);
        step();
        EXPECT_LE((cam->position() - centre).magnitude(), s + 1e-6f);
    }
    EXPECT_LE(addon->shakeStrength(), 0.0f);
    Vector3 last = cam->position();
    Quaternion lastRotation = cam->rotation();
    EXPECT_FALSE(last == centre);  // the last jitter is kept, not undone
    step();
    EXPECT_EQ(cam->position().x, last.x);
    EXPECT_EQ(cam->position().y, last.y);
    EXPECT_EQ(cam->position().z, last.z);
    EXPECT_TRUE(cam->rotation() == lastRotation);
}

TEST_F(CameraShakeAddonTest, FlagStartsAShakeAtTheNextFrameAndIsCleared) {
    addon->ShakeCamera = true;
    step();
    EXPECT_FALSE(addon->ShakeCamera);
    // The frame that takes the flag also runs the first jitter, hence 0.02 - 0.001 = 0.019.
    EXPECT_NEAR(addon->shakeStrength(), 0.019f, 1e-6f);
}

TEST_F(CameraShakeAddonTest, FlagDuringAShakeRestartsAtFullStrengthAroundTheJitteredPose) {
    EXPECT_TRUE(addon->callOperation("Shake"));
    step(5);
    Vector3 jittered = cam->position();
    addon->ShakeCamera = true;
    step();
    EXPECT_NEAR(addon->shakeStrength(), 0.019f, 1e-6f);
    // The new shake is centred on the pose at the restart, so it does not return to the first
    // centre.
    EXPECT_LE((cam->position() - jittered).magnitude(), 0.02f + 1e-6f);
}

TEST_F(CameraShakeAddonTest, TimeScaleDoesNotStretchTheShake) {
    Time::setTimeScale(0.0f);
    addon->Shake();
    step(20);
    EXPECT_LE(addon->shakeStrength(), 0.0f);
}

TEST_F(CameraShakeAddonTest, ShakeOverridesMotionGivenByOthersWhileItRuns) {
    const Vector3 centre = cam->position();
    addon->Shake();
    // Shake has already stored its centre, so the next step must drop these 100 units.
    cam->setPosition(centre + Vector3(100, 0, 0));
    step();
    EXPECT_LE((cam->position() - centre).magnitude(), 0.02f + 1e-6f);
}
