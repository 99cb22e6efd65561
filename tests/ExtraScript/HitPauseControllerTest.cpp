/*
 * Steps the engine frame by frame around hit pauses and checks when the time scale drops, when it
 * comes back and to which value. Pauses are timed on the unscaled clock, since the game clock
 * stands still meanwhile. The controller is reached through a static Instance, so its takeover,
 * destruction and deactivation are covered too, along with the requester that passes its duration
 * on to it.
 */
#include "ExtraScript/HitPauseController.h"

#include <gtest/gtest.h>

#include "ExtraScript/HitPauseRequester.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Binary fractions keep the unscaled clock exact, so frame counts are not at the mercy of rounding.
constexpr float kFrame = 1.0f / 64.0f;

class HitPauseControllerTest : public EngineFixture {
protected:
    HitPauseController* controller = nullptr;
    void SetUp() override {
        // The static outlives a test, so it is cleared before the new controller starts; one that
        // finds a live Instance destroys its own object.
        HitPauseController::Instance = nullptr;
        controller = &make("HitPause").addComponent<HitPauseController>();
        frames(1);
    }
    void frames(int n) { step(n, kFrame); }
};
}  // namespace

TEST_F(HitPauseControllerTest, ControllerCreatedAfterTheOldOneWasDestroyedTakesOverAndUnpauses) {
    EXPECT_EQ(HitPauseController::Instance.get(), controller);
    engine.destroy(controller->gameObject());
    // Set after the destruction, which itself restores normal speed, so the 1.0 below can only
    // come from the new controller.
    Time::setTimeScale(0.3f);
    auto& next = make("NextScene").addComponent<HitPauseController>();
    frames(1);
    EXPECT_EQ(HitPauseController::Instance.get(), &next);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitPauseControllerTest, DefaultPauseFreezesTheGameClockForATenthOfARealSecondAt60Fps) {
    step(1, 1.0f / 60.0f);
    float start = Time::unscaledTime();
    float gameClock = Time::time();
    controller->TriggerHitPause(0.1f);
    int frozen = 0;
    // The cap of 20 ends the loop if the pause never does. At 60 frames a second 0.1 s is 6
    // frames, and rounding of the clock may cost a seventh. The game clock must also hold in the
    // step that lifts the pause; it moves again from the next one.
    while (Time::timeScale() == 0.0f && frozen < 20) {
        step(1, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(Time::time(), gameClock);
        ++frozen;
    }
    EXPECT_GE(frozen, 6);
    EXPECT_LE(frozen, 7);
    EXPECT_GE(Time::unscaledTime(), start + 0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->isPausing());
    step(1, 1.0f / 60.0f);
    EXPECT_GT(Time::time(), gameClock);
}

TEST_F(HitPauseControllerTest, PauseEndsAtTheFirstFrameWhoseClockReachesTheEnd) {
    controller->TriggerHitPause(8 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    frames(7);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(controller->isPausing());
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->isPausing());
}

TEST_F(HitPauseControllerTest, RequestDuringAPauseOnlyMovesItsEndLaterAndSavesTheScaleOnce) {
    Time::setTimeScale(0.2f);
    controller->TriggerHitPause(8 * kFrame);
    frames(4);
    // Asked at frame 4, this ends at 4 + 8 = 12, so frame 11 is still frozen. Saving the scale
    // again here would store the pause's own 0 and the game would stay frozen, hence the 0.2
    // expected at the end.
    controller->TriggerHitPause(8 * kFrame);  // ends 12 frames after the first
    frames(7);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(HitPauseControllerTest, ShorterRequestDoesNotShortenTheRunningPause) {
    controller->TriggerHitPause(16 * kFrame);
    frames(2);
    // This alone would end at frame 2 + 4 = 6; the first request's end at 16 stands, so frame 15
    // is still frozen.
    controller->TriggerHitPause(4 * kFrame);
    frames(13);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitPauseControllerTest, ZeroOrNegativeDurationHasNoVisibleEffectAndLeavesTheControllerIdle) {
    for (float duration : {0.0f, -1.0f}) {
        Time::setTimeScale(0.7f);
        controller->TriggerHitPause(duration);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
        EXPECT_FALSE(controller->isPausing());
    }
    // A real request afterwards still works, so the refused ones left no state behind.
    controller->TriggerHitPause(kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(HitPauseControllerTest, SlowedTimeScaleHalvesTheGameSpeedInsteadOfFreezing) {
    controller->slowedTimeScale = 0.5f;
    controller->TriggerHitPause(4 * kFrame);
    float before = Time::time();
    frames(1);
    EXPECT_FLOAT_EQ(Time::time() - before, 0.5f * kFrame);
}

TEST_F(HitPauseControllerTest, SecondControllerDestroysItsWholeObjectAndLeavesTheScaleAlone) {
    controller->TriggerHitPause(8 * kFrame);
    auto& other = make("SecondHitPause");
    auto& second = other.addComponent<HitPauseController>();
    (void)second;
    // The Ref can be asked whether the object is alive after its destruction, which the plain
    // reference cannot.
    Ref<GameObject> otherRef(other);
    frames(1);
    EXPECT_FALSE(otherRef.alive());
    EXPECT_EQ(HitPauseController::Instance.get(), controller);
    // Neither the start nor the removal of the second controller may reset the scale, or it would
    // cut the first one's pause short.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(HitPauseControllerTest, DeactivationDuringAPauseRestoresNormalSpeedAndLaterRequestsStartNewPauses) {
    controller->TriggerHitPause(8 * kFrame);
    controller->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->isPausing());
    controller->gameObject().setActive(true);
    controller->TriggerHitPause(2 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Two frames are enough: the interrupted pause's end at frame 8 must not carry over into the
    // new one.
    frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitPauseControllerTest, RequestToAnInactiveControllerIsRefused) {
    controller->gameObject().setActive(false);
    controller->TriggerHitPause(8 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->isPausing());
}

TEST_F(HitPauseControllerTest, DestroyedControllerRestoresNormalSpeedAndRequestersThenDoNothing) {
    auto& requester = make("Hit").addComponent<HitPauseRequester>();
    frames(1);
    requester.RequestHitPause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    engine.destroy(controller->gameObject());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    frames(1);
    // The operation still reports success by name with no controller left; it just pauses nothing.
    EXPECT_TRUE(requester.callOperation("RequestHitPause"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitPauseControllerTest, RequesterAsksForItsConfiguredDuration) {
    auto& requester = make("Hit").addComponent<HitPauseRequester>();
    requester.hitPauseDuration = 4 * kFrame;
    frames(1);
    EXPECT_TRUE(requester.callOperation("RequestHitPause"));
    frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}
