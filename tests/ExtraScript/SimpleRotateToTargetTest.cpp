/*
 * Checks a component that turns its object towards a target at a limited rate, frame by frame. The
 * fixture puts the turner at the origin facing +Z and the target on +X, so a finished turn reads
 * as a heading of 90 degrees. Tests start a turn through RotateNow, advance fixed frames of 1/30 s
 * and compare the heading with the angle those frames allow.
 */
#include <gtest/gtest.h>

#include "ExtraScript/SimpleRotateToTarget.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr float kThirtieth = 1.0f / 30.0f;

class SimpleRotateToTargetTest : public EngineFixture {
protected:
    SimpleRotateToTargetTest() {
        turner = &make("turner").addComponent<SimpleRotateToTarget>();
        target = &make("target").transform();
        target->setPosition({5, 0, 0});
        step(1, kThirtieth);
    }
    float heading() const { return turner->transform().eulerAngles().y; }
    SimpleRotateToTarget* turner;
    Transform* target;
};
}  // namespace

TEST_F(SimpleRotateToTargetTest, TargetSetInTheSceneAloneNeverTurns) {
    // Assigning the field starts no turn; a whole second of frames leaves the heading at 0.
    turner->target = target;
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
}

TEST_F(SimpleRotateToTargetTest, NinetyDegreesAtRate360TakesEightSteps) {
    turner->RotateNow(target);
    std::vector<float> headings;
    for (int i = 0; i < 8; ++i) {
        step(1, kThirtieth);
        headings.push_back(heading());
    }
    // 360 degrees per second gives 12 per frame: seven full steps reach 84, and the eighth covers
    // the remaining 6 without overshooting.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(headings[static_cast<std::size_t>(i)], 12.0f * static_cast<float>(i + 1), 1e-3f);
    EXPECT_NEAR(headings[7], 90.0f, 1e-3f);
    // Turning the object back exposes a turn still running, which would add 12 degrees per frame
    // again.
    turner->transform().setRotation(Quaternion::identity());
    step(3, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "the turn ended at the angle test";
}

TEST_F(SimpleRotateToTargetTest, PitchShrinksGraduallyWithTheWholeRotation) {
    turner->transform().setRotation(Quaternion::euler(30, 0, 0));
    turner->rotationSpeed = 30;
    turner->RotateNow(target);
    step(1, kThirtieth);
    float pitch = turner->transform().eulerAngles().x;
    EXPECT_GT(pitch, 20.0f);
    EXPECT_LT(pitch, 30.0f);
    step(200, kThirtieth);
    EXPECT_NEAR(Quaternion::angle(turner->transform().rotation(), Quaternion::euler(0, 90, 0)), 0.0f, 1.0f);
}

TEST_F(SimpleRotateToTargetTest, TargetStraightAboveEndsTheTurnWithoutTurning) {
    target->setPosition({0.01f, 4, 0.01f});
    turner->RotateNow(target);
    step(1, kThirtieth);
    // With the target back at the side, a turn that was merely waiting would resume; the heading
    // of 0 shows it ended.
    target->setPosition({5, 0, 0});
    step(5, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
}

TEST_F(SimpleRotateToTargetTest, LostTargetFreezesTheTurnUntilANewOneComes) {
    turner->RotateNow(target);
    step(2, kThirtieth);
    engine.destroy(target->gameObject());
    step(3, kThirtieth);
    EXPECT_NEAR(heading(), 24.0f, 1e-3f);
    auto& other = make("other").transform();
    // Behind the turner: 156 degrees remain from 24, which takes 13 frames of the 30.
    other.setPosition({0, 0, -5});
    turner->RotateNow(&other);
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 180.0f, 1.0f);
}

TEST_F(SimpleRotateToTargetTest, TurnsOnFrameTime) {
    turner->RotateNow(target);
    Time::setTimeScale(0);
    step(10, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
}
