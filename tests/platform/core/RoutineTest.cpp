/*
 * Drives routines frame by frame through the engine fixture and checks when each step runs and
 * what ends a routine early. The routines write a tag, often with the frame count, into their
 * component's trace, so one comparison proves order and timing together. SetUp has already run one
 * frame, so a routine started at the top of a test notes frame 1 and its next step falls in frame
 * 2. A clean-up flag shows when a routine's locals are destroyed.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Stepper : Component {
    std::vector<std::string> trace;
    bool cleaned = false;
    Routine frames(int n) {
        // Lives in the routine's own frame, so its destructor runs both when the body ends and
        // when the routine is stopped while suspended.
        struct Guard {
            bool* flag;
            ~Guard() { *flag = true; }
        } guard{&cleaned};
        for (int i = 0; i < n; ++i) {
            trace.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await nextFrame();
        }
        trace.push_back("done@" + std::to_string(Time::frameCount()));
    }
    Routine seconds(float s, bool realtime) {
        trace.push_back("begin");
        if (realtime)
            co_await waitSecondsRealtime(s);
        else
            co_await waitSeconds(s);
        trace.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine endFrame() {
        co_await endOfFrame();
        trace.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine immediate() {
        trace.push_back("ran");
        co_return;
    }
    Routine child() {
        trace.push_back("child");
        co_await nextFrame();
        trace.push_back("child-end");
    }
    Routine parent() {
        co_await child();
        trace.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public EngineFixture {
protected:
    Stepper* s = nullptr;
    void SetUp() override {
        s = &make("r").addComponent<Stepper>();
        step();
    }
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    auto h = s->startRoutine(s->frames(2));
    EXPECT_EQ(s->trace, (std::vector<std::string>{"step0@1"}));
    EXPECT_TRUE(h.running());
    step(2);
    // Two waits take two frames: the loop's second pass falls in frame 2, and the code after the
    // loop in frame 3.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"step0@1", "step1@2", "done@3"}));
    EXPECT_FALSE(h.running());
    // A finished routine's handle still counts as set, unlike the handle of one that never got
    // past its first step.
    EXPECT_TRUE(h.isSet());
}

TEST_F(RoutineTest, RoutineEndingInFirstStepLeavesEmptyHandle) {
    auto h = s->startRoutine(s->immediate());
    EXPECT_FALSE(h.isSet());
    EXPECT_EQ(s->trace, (std::vector<std::string>{"ran"}));
}

TEST_F(RoutineTest, StopRunsCleanupAndStoppingTwiceIsHarmless) {
    auto h = s->startRoutine(s->frames(5));
    s->stopRoutine(h);
    EXPECT_TRUE(s->cleaned);
    EXPECT_FALSE(h.running());
    s->stopRoutine(h);
    step(3);
    EXPECT_EQ(s->trace.size(), 1u);
}

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleAndRealtimeWaitDoesNot) {
    // Binary-exact steps: 1/64 s frames at half speed give 1/128 s of game time each.
    const float dt = 1.0f / 64.0f;
    Time::setTimeScale(0.5f);
    s->startRoutine(s->seconds(8.0f / 128.0f, false));
    // Seven frames give 7/128 s, short of the 8/128 s asked for; the eighth reaches it exactly,
    // which is frame 9 after SetUp's one.
    step(7, dt);
    EXPECT_EQ(s->trace.size(), 1u);
    step(1, dt);
    EXPECT_EQ(s->trace.back(), "after@9");
    s->trace.clear();
    Time::setTimeScale(0.0f);
    // Game time stands still at scale 0, so only real time can end this wait: 4/64 s takes four
    // frames, 10 to 13.
    s->startRoutine(s->seconds(4.0f / 64.0f, true));
    step(3, dt);
    EXPECT_EQ(s->trace.size(), 1u);
    step(1, dt);
    EXPECT_EQ(s->trace.back(), "after@13");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheUiPassOfTheSameFrame) {
    struct Starter : Component {
        Stepper* target = nullptr;
        void onUpdate() override {
            if (Time::frameCount() == 3) target->startRoutine(target->endFrame());
        }
    };
    make("starter").addComponent<Starter>().target = s;
    // Runs frames 2 to 4; a wait that slipped to the next frame would note 4 instead of 3.
    step(3);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"eof@3"}));
}

TEST_F(RoutineTest, AwaitedChildRunsInPlace) {
    s->startRoutine(s->parent());
    EXPECT_EQ(s->trace, (std::vector<std::string>{"child"}));
    step();
    // The parent goes on in the frame its child ends, with no extra frame lost on the way back.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"child", "child-end", "parent-end@2"}));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    auto h = s->startRoutine(s->frames(10));
    s->setEnabled(false);
    step();
    EXPECT_TRUE(h.running());
    s->gameObject().setActive(false);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(s->cleaned);
    s->gameObject().setActive(true);
    s->setEnabled(true);
    // Cleared so that the last check can only pass through the second routine's clean-up.
    s->cleaned = false;
    auto h2 = s->startRoutine(s->frames(10));
    engine.destroy(s->gameObject());
    EXPECT_FALSE(h2.running());
    // No frame may run between the destroy and this read: the component stays readable only until
    // the reclaim at frame end.
    EXPECT_TRUE(s->cleaned);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectDoesNotStartAndWarns) {
    LogCapture log;
    s->gameObject().setActive(false);
    auto h = s->startRoutine(s->frames(3));
    EXPECT_FALSE(h.running());
    // Calling frames(3) runs none of its body; the first step belongs to startRoutine, which
    // refuses here, and activating the object later doesn't make up for it.
    EXPECT_TRUE(s->trace.empty());
    EXPECT_EQ(log.warnings(),
              std::vector<std::string>{"[Routine] 'r': a routine cannot start while its object is inactive."});
    s->gameObject().setActive(true);
    step();
    EXPECT_TRUE(s->trace.empty());
}
