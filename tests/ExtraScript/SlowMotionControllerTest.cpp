/*
 * Checks a component that slows the game for a stretch of real time and then ramps the time scale
 * back to 1, scaling the fixed physics step along with it. Time scale and fixed step are global,
 * so the tests read results from Time and also write to it to imitate other code. Frames last 1/64
 * s on the unscaled clock, which makes the 5 s duration exactly 320 frames. Further tests cover
 * disabling, deactivating and destroying the controller mid-way, and its interplay with
 * HitPauseController, which writes the same time scale.
 */
#include "ExtraScript/SlowMotionController.h"

#include <gtest/gtest.h>

#include "ExtraScript/HitPauseController.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr float kFrame = 1.0f / 64.0f;  // exact on the unscaled clock
constexpr float kNormalStep = 0.02f;

class SlowMotionControllerTest : public EngineFixture {
protected:
    SlowMotionController* slow = nullptr;
    // A new controller begins in its recovery state and ignores activation until a frame has ended
    // that state. With the scale already at 1, one frame is enough.
    void SetUp() override {
        slow = &make("SlowMotion").addComponent<SlowMotionController>();
        frames(1);  // the first per-frame step runs the start-up recovery
    }
    void frames(int n) { step(n, kFrame); }
    void expectNormal() {
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep);
    }
};
}  // namespace

TEST_F(SlowMotionControllerTest, DefaultActivationSlowsFiveRealSecondsThenRampsBackWithOneFrameOvershoot) {
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep * 0.2f);
    frames(319);  // 5 s = 320 frames; the end is seen at the 320th
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_TRUE(slow->slowMotionActive());
    frames(1);
    EXPECT_FALSE(slow->slowMotionActive());
    EXPECT_NEAR(Time::timeScale(), 0.2f + kFrame, 1e-5f);
    // 0.8 of ramp at 1/64 a frame: 52 raising steps, the last one past 1.
    frames(51);
    EXPECT_NEAR(Time::timeScale(), 0.2f + 52 * kFrame, 1e-4f);
    EXPECT_GT(Time::timeScale(), 1.0f);
    // The physics step follows the scale even past 1: at 1.0125 it is 0.02025.
    EXPECT_NEAR(Time::fixedDeltaTime(), kNormalStep * Time::timeScale(), 1e-7f);
    // The next frame finds the scale past 1 and sets both values to exactly normal.
    frames(1);
    expectNormal();
}

TEST_F(SlowMotionControllerTest, RecoveryRateFollowsRecoverySpeed) {
    slow->recoverySpeed = 2.0f;
    slow->ActivateSlowMotion();
    frames(320);  // the first raising step runs in the frame that sees the end
    frames(24);   // 26 raising steps of 1/32 take 0.2 past 1
    // Frame 320 and the 24 after it make 25 raising steps of 1/32: 0.2 + 0.78125 = 0.98125. The
    // 26th gives 1.0125, and the frame after that sets 1.
    EXPECT_LT(Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_GT(Time::timeScale(), 1.0f);
    frames(1);
    expectNormal();
}

TEST_F(SlowMotionControllerTest, ActivationWhileActiveIsIgnoredAndDoesNotExtend) {
    slow->ActivateSlowMotion();
    frames(100);
    // A marker value: an accepted activation would put the scale back to 0.2.
    Time::setTimeScale(0.5f);
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // 100 + 219 + 1 = 320 frames, so the end falls where the first activation put it.
    frames(219);
    EXPECT_TRUE(slow->slowMotionActive());
    frames(1);
    EXPECT_FALSE(slow->slowMotionActive());
}

TEST_F(SlowMotionControllerTest, ActivationDuringTheRampIsLiftedByTheRunningRecoveryAndLaterOnesWaitFiveSeconds) {
    slow->ActivateSlowMotion();
    frames(330);  // ten raising steps into the ramp
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The recovery keeps running after the new activation: 52 steps lift 0.2 to 1.0125 and the
    // 53rd frame settles on 1, although the slow motion still counts as active. Until its five
    // seconds have passed, another activation is ignored.
    frames(53);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(slow->slowMotionActive());
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    frames(320 - 53);
    EXPECT_FALSE(slow->slowMotionActive());
    expectNormal();
}

TEST_F(SlowMotionControllerTest, StartUpRecoveryRampsFromALowScaleAndIgnoresEarlierActivations) {
    Time::setTimeScale(0.5f);
    auto& late = make("Late").addComponent<SlowMotionController>();
    late.ActivateSlowMotion();  // before its first per-frame step: ignored
    frames(1);
    // One raising step in total: the late controller's start-up recovery adds it, while the
    // fixture's controller has finished recovering and adds nothing.
    EXPECT_NEAR(Time::timeScale(), 0.5f + kFrame, 1e-6f);
    EXPECT_FALSE(late.slowMotionActive());
}

TEST_F(SlowMotionControllerTest, NormalStepIsTheOneInForceAtCreation) {
    // Set after the fixture's controller took 0.02 as its normal step and before the late one is
    // created, so the two hold different normal steps.
    Time::setFixedDeltaTime(0.004f);
    auto& late = make("Late").addComponent<SlowMotionController>();
    frames(1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
    late.ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f * 0.2f);
}

TEST_F(SlowMotionControllerTest, DisabledDuringSlowMotionKeepsTheSlowScaleUntilEnabledAgain) {
    slow->ActivateSlowMotion();
    slow->setEnabled(false);
    frames(400);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The real-time end passed 80 frames ago but is noticed by a per-frame step, so the first
    // frame after enabling ends the slow motion.
    slow->setEnabled(true);
    frames(1);
    EXPECT_FALSE(slow->slowMotionActive());
}

TEST_F(SlowMotionControllerTest, RecoveryStoppedByDeactivationRestoresNormalScaleAndStepAtOnce) {
    slow->ActivateSlowMotion();
    frames(330);
    ASSERT_LT(Time::timeScale(), 1.0f);
    // Unlike disabling during the slow phase, which keeps 0.2, stopping a ramp must not leave the
    // scale stuck between 0.2 and 1, so normal values return without waiting for a frame.
    slow->gameObject().setActive(false);
    expectNormal();
    slow->gameObject().setActive(true);
    frames(1);
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(SlowMotionControllerTest, ActivationOnAControllerWithoutFrameStepsIsRefused) {
    slow->setEnabled(false);
    slow->ActivateSlowMotion();
    EXPECT_FALSE(slow->slowMotionActive());
    expectNormal();
    // The result is true although the activation is refused, so it does not tell whether slow
    // motion began.
    EXPECT_TRUE(slow->callOperation("ActivateSlowMotion"));
    slow->setEnabled(true);
    EXPECT_TRUE(slow->callOperation("ActivateSlowMotion"));
    EXPECT_TRUE(slow->slowMotionActive());
}

TEST_F(SlowMotionControllerTest, HitPauseDuringSlowMotionReturnsToTheSlowScaleAndKeepsTheScaledStep) {
    // Instance is static and outlives a test; clearing it lets the new controller take its place.
    HitPauseController::Instance = nullptr;
    auto& pause = make("HitPause").addComponent<HitPauseController>();
    frames(1);
    slow->ActivateSlowMotion();
    pause.TriggerHitPause(4 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep * 0.2f);
    // The pause ends by restoring the scale it found, 0.2, and it leaves the fixed step alone
    // throughout.
    frames(4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep * 0.2f);
}

TEST_F(SlowMotionControllerTest, SlowMotionDuringAHitPauseIsUndoneByThePauseEndWhileTheStepStaysScaled) {
    HitPauseController::Instance = nullptr;
    auto& pause = make("HitPause").addComponent<HitPauseController>();
    frames(1);
    // The pause remembers the scale of 1 it starts from and writes it back four frames later, over
    // the 0.2 set in between. The step is not part of what it restores and stays at 0.004.
    pause.TriggerHitPause(4 * kFrame);
    slow->ActivateSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    frames(4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep * 0.2f);
    // 4 + 316 = 320 frames: the slow motion's own end brings the step back to normal.
    frames(316);
    expectNormal();
}

TEST_F(SlowMotionControllerTest, DestroyedWhileItsSlowMotionIsInForceRestoresTheNormalScaleAndStep) {
    struct Case {
        const char* when;
        int framesAfterActivation;
        bool disabledFirst;
    };
    for (Case c : {Case{"during slow motion", 100, false}, Case{"disabled during slow motion", 100, true},
                   Case{"during the recovery", 330, false}}) {
        auto& s = make(c.when).addComponent<SlowMotionController>();
        frames(1);
        s.ActivateSlowMotion();
        frames(c.framesAfterActivation);
        if (c.disabledFirst) s.setEnabled(false);
        ASSERT_LT(Time::timeScale(), 1.0f) << c.when;
        // Destruction restores the values at once, with no frame in between. Each case relies on
        // this, since the next one starts from the same global time state.
        engine.destroy(s.gameObject());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.when;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kNormalStep) << c.when;
    }
}

TEST_F(SlowMotionControllerTest, DestroyedWithoutItsSlowMotionInForceLeavesScaleAndStepAlone) {
    // Another writer's values: a controller that is not slowing the game has nothing to give back.
    Time::setTimeScale(0.5f);
    Time::setFixedDeltaTime(0.01f);
    auto& fresh = make("Fresh").addComponent<SlowMotionController>();
    engine.flushCreation();  // created, its start-up state not yet ended by a per-frame step
    engine.destroy(fresh.gameObject());
    engine.destroy(slow->gameObject());  // its slow motion recovered long ago
    // A restore on every destruction would have written a scale of 1 here.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
}
