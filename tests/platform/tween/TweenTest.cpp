/*
 * Checks the easing curves and the life of a tween on a transform: start, progress, completion,
 * killing and loss of the target. Starting a tween returns a handle for that one tween, while
 * killAll() and activeCount() cover those of a whole transform. Values advance only as step() runs
 * frames of 0.02 s, so 50 steps are one second at normal time scale.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class TweenTest : public EngineFixture {
protected:
    Transform& t = make("mover").transform();
};

TEST(Ease, CurvesMeetTheirEndsAndMidpoints) {
    struct Case {
        Ease ease;
        float mid;
    };
    // The midpoints follow from the formulas: OutSine is sin(45 degrees) = sqrt(0.5), InSine is 1
    // minus that, OutQuad is 1 - 0.5 * 0.5 = 0.75 and OutCubic is 1 - 0.125 = 0.875.
    const float s = std::sqrt(0.5f);
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::OutQuad, 0.75f}, Case{Ease::InQuad, 0.25f},
                   Case{Ease::InOutQuad, 0.5f}, Case{Ease::InOutSine, 0.5f}, Case{Ease::OutSine, s},
                   Case{Ease::InSine, 1.0f - s}, Case{Ease::OutCubic, 0.875f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(evaluateEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
        EXPECT_NEAR(evaluateEase(c.ease, 2.0f), 1.0f, 1e-6f);  // clamped
    }
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    // With the flag set to true, 5 is a speed and not a duration: 10 units at 5 per second take 2
    // s.
    TweenHandle h = Tween::moveTo(t, {10, 0, 0}, 5.0f, true, Ease::Linear);
    step(50);  // 1 s of 2 s
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(h.active());
    step(50);
    EXPECT_EQ(t.position(), Vector3(10, 0, 0));
    EXPECT_FALSE(h.active());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::moveTo(t, {10, 0, 0}, 1.0f);
    // Half of the duration has passed, where OutQuad yields 0.75 of the 10 units; a linear tween
    // would be at 5.
    step(25);
    EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, RotateToEndsExactlyAtTheTarget) {
    Quaternion target = Quaternion::euler(0, 90, 0);
    Tween::rotateTo(t, target, 0.5f, Ease::Linear);
    step(13);
    // The 0.5 s take 25 frames, so after 13 of them 12/25 of the 90 degrees remain, which is 43.2.
    EXPECT_NEAR(Quaternion::angle(t.rotation(), target), 90.0f * (1.0f - 13.0f / 25.0f), 0.05f);
    step(12);
    EXPECT_EQ(t.rotation(), target);
    EXPECT_EQ(Tween::activeCount(t), 0);
}

TEST_F(TweenTest, KillAllStopsWithoutCompleting) {
    Tween::moveTo(t, {10, 0, 0}, 1.0f, false, Ease::Linear);
    TweenHandle r = Tween::rotateTo(t, Quaternion::euler(0, 90, 0), 1.0f);
    // A tween on a second transform shows that killAll() is limited to its argument: this one runs
    // to its end while t stays where it was stopped.
    Transform& other = make("other").transform();
    Tween::moveTo(other, {1, 0, 0}, 1.0f);
    step(10);
    Vector3 where = t.position();
    EXPECT_EQ(Tween::activeCount(t), 2);
    EXPECT_EQ(Tween::killAll(t), 2);
    EXPECT_FALSE(r.active());
    step(100);
    EXPECT_EQ(t.position(), where);
    EXPECT_EQ(other.position(), Vector3(1, 0, 0));
    EXPECT_EQ(Tween::killAll(t), 0);
}

TEST_F(TweenTest, HandleKillEndsOnlyItsTween) {
    TweenHandle a = Tween::moveTo(t, {10, 0, 0}, 1.0f);
    TweenHandle b = Tween::rotateTo(t, Quaternion::euler(0, 90, 0), 1.0f);
    a.kill();
    // Killing a handle that is already dead must do nothing, and the rotation on the same
    // transform goes on.
    a.kill();
    EXPECT_FALSE(a.active());
    EXPECT_TRUE(b.active());
    EXPECT_EQ(Tween::activeCount(t), 1);
}

TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheFirstUpdate) {
    for (float d : {0.0f, -1.0f}) {
        t.setPosition(Vector3::zero());
        TweenHandle h = Tween::moveTo(t, {3, 0, 0}, d);
        // Even without a duration the tween does not finish inside moveTo(); it stays active until
        // the next frame.
        EXPECT_TRUE(h.active());
        step();
        EXPECT_EQ(t.position(), Vector3(3, 0, 0));
        EXPECT_FALSE(h.active());
    }
}

TEST_F(TweenTest, RunsOnScaledTime) {
    Tween::moveTo(t, {10, 0, 0}, 1.0f, false, Ease::Linear);
    // At half scale, 50 frames give only 0.5 s of tween time, hence half of the distance.
    Time::setTimeScale(0.5f);
    step(50);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweens) {
    TweenHandle h = Tween::moveTo(t, {10, 0, 0}, 1.0f);
    step();
    engine.destroy(t.gameObject());
    // The handle reads as dead right after the destruction, before another frame runs; the
    // system's total is checked two frames later.
    EXPECT_FALSE(h.active());
    step(2);
    EXPECT_EQ(engine.service<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, FinishedSlotsAreReusedAndOldHandlesStayDead) {
    TweenHandle first = Tween::moveTo(t, {1, 0, 0}, 0.0f);
    step();
    TweenHandle second = Tween::moveTo(t, {2, 0, 0}, 1.0f);
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(second.active());
    // The first tween's slot may now hold the second, so a kill through the old handle must not
    // reach the new tween.
    first.kill();
    EXPECT_TRUE(second.active());
}

}  // namespace
