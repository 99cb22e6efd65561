/*
 * Checks a shake that jitters an object in x and y around a stored rest position and puts it back
 * exactly, whether it ends by running out or by deactivation. The first engine step fixes that
 * rest position, so later moves of the transform do not change where a shake ends.
 */
#include "ExtraScript/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr float k60 = 1.0f / 60.0f;
const Vector3 kRest{1, 2, 3};

class CameraShakeTest : public EngineFixture {
protected:
    CameraShake* shake = nullptr;
    void SetUp() override {
        Random::initState(7);
        auto& cam = make("Camera");
        cam.transform().setPosition(kRest);
        shake = &cam.addComponent<CameraShake>();
        // The rest position is taken in this step, so the object must already stand at kRest.
        step(1, k60);
    }
    Vector3 pos() const { return shake->transform().position(); }
    bool atRest() const { return pos() == kRest; }
};
}  // namespace

TEST_F(CameraShakeTest, DefaultShakeJittersSixFramesAlongWorldXYThenReturnsExactlyToRest) {
    shake->ShakeCamera();
    int jittered = 0;
    // The cap keeps a shake that never ends from hanging the test.
    while (shake->shaking() && jittered < 100) {
        Vector3 p = pos();
        EXPECT_LE(std::fabs(p.x - kRest.x), 0.1f + 1e-6f);
        EXPECT_LE(std::fabs(p.y - kRest.y), 0.1f + 1e-6f);
        EXPECT_FLOAT_EQ(p.z, kRest.z);
        ++jittered;
        step(1, k60);
    }
    EXPECT_EQ(jittered, 6);
    EXPECT_EQ(pos().x, kRest.x);
    EXPECT_EQ(pos().y, kRest.y);
    EXPECT_EQ(pos().z, kRest.z);
}

TEST_F(CameraShakeTest, SecondRequestDuringAShakeDoesNotLengthenIt) {
    shake->ShakeCamera();
    step(3, k60);
    shake->ShakeCamera();
    EXPECT_TRUE(shake->callOperation("ShakeCamera"));
    step(3, k60);
    EXPECT_FALSE(shake->shaking());
    EXPECT_TRUE(atRest());
}

TEST_F(CameraShakeTest, ShakeOfAMovedObjectEndsAtThePositionFromTheStartStep) {
    shake->transform().setPosition({10, 0, 0});
    shake->ShakeCamera();
    // Jitter leaves z alone, so z = 3 instead of 0 shows that the call itself already moved the
    // object to kRest.
    EXPECT_NEAR(pos().z, kRest.z, 1e-6f);
    step(6, k60);
    EXPECT_TRUE(atRest());
}

TEST_F(CameraShakeTest, AtTimeScaleZeroTheShakeKeepsJitteringUntilTimeRunsAgain) {
    Time::setTimeScale(0.0f);
    shake->ShakeCamera();
    // Scaled time stands still, so 200 frames use up none of the duration.
    step(200, k60);
    EXPECT_TRUE(shake->shaking());
    Time::setTimeScale(1.0f);
    step(7, k60);
    EXPECT_FALSE(shake->shaking());
    EXPECT_TRUE(atRest());
}

TEST_F(CameraShakeTest, DeactivationDuringAShakePutsTheObjectBackAndAllowsTheNextShake) {
    shake->ShakeCamera();
    step(2, k60);
    shake->gameObject().setActive(false);
    // No step runs in between: deactivation itself has to end the shake.
    EXPECT_FALSE(shake->shaking());
    EXPECT_TRUE(atRest());
    shake->gameObject().setActive(true);
    shake->ShakeCamera();
    EXPECT_TRUE(shake->shaking());
}
