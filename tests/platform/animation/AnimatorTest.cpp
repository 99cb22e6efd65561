/*
 * Drives an Animator through whole engine frames and checks parameters, states, fades, clip
 * events, IK passes and the walk of the animation system over its animators. The frame is 0.02 s
 * long, so the step counts below are clip times in disguise: 25 steps play a 0.5 s clip to its
 * end. Events and IK passes come back through small components that append to a trace owned by the
 * test, and the order of that trace is what gets compared. Tests that need states assign a
 * controller first; the others rely on the looser behaviour of an animator without one.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Counts the clip events that reach it. The trace is optional, so a test that only needs the count
// can leave it null.
struct Receiver : Component {
    std::vector<std::string>* trace = nullptr;
    std::string id;
    int hits = 0;
    void Hit() {
        ++hits;
        if (trace) trace->push_back(id + ":Hit@" + std::to_string(Time::frameCount()));
    }
    // Events arrive as names, so the component maps the name to a member function itself. The
    // table holds one entry, and its size argument has to grow with it.
    bool callOperation(std::string_view name) override {
        static constexpr OperationTable<Receiver, 1> ops{{{{"Hit", &Receiver::Hit}}}};
        return ops.call(this, name);
    }
};

// Unlike Receiver, this writes to trace without a null check, so trace must be set before the
// first frame in which an IK layer runs.
struct IKRecorder : Component {
    std::vector<std::string>* trace = nullptr;
    std::string id;
    void onIKPass(int layer) override { trace->push_back(id + ":" + std::to_string(layer)); }
};

// The tests depend on these lengths and fades. Idle is added first and is the state a fresh
// animator starts in. The Hurt transition has an empty source, which lets it leave from whatever
// state is playing, and a zero fade, which makes it switch within one step. The last argument of
// the Moving transitions is the bool value that triggers them.
std::shared_ptr<AnimatorController> makeController() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed", 0.5f).addInt("Combo", 2).addBool("Moving").addTrigger("Hurt");
    c->addState("Idle", 1.0f, true)
        .addState("Run", 0.5f, true)
        .addState("Attack", 0.5f, false)
        .addState("Hurt", 0.4f, false)
        .setNext("Attack", "Idle", 0.1f)
        .addTransition("", "Hurt", "Hurt", 0.0f)
        .addTransition("Idle", "Run", "Moving", 0.1f, true)
        .addTransition("Run", "Idle", "Moving", 0.1f, false);
    return c;
}

class AnimatorTest : public EngineFixture {
protected:
    // Declared before animator because members initialise in this order and the animator is added
    // to this object. This animator is listed in the system too, so counts and list sizes below
    // include it.
    GameObject& go = make("hero");
    Animator& animator = go.addComponent<Animator>();

    // An object whose animator runs an IK pass on layer 0, recorded as "id:0" into trace.
    GameObject& makeIKRecorded(const std::string& id, std::vector<std::string>& trace) {
        GameObject& o = make(id);
        o.addComponent<Animator>().setLayerIK(0, true);
        auto& r = o.addComponent<IKRecorder>();
        r.trace = &trace;
        r.id = id;
        return o;
    }
};

// Without a controller there is no list to check names against: reading an unknown name gives 0,
// the first set creates it, and neither logs a warning.
TEST_F(AnimatorTest, ParametersWithoutControllerAreCreatedOnFirstSet) {
    EXPECT_FALSE(animator.hasParameter("Speed"));
    EXPECT_EQ(animator.getFloat("Speed"), 0.0f);
    animator.setFloat("Speed", 2.5f);
    animator.setInteger("Combo", 3);
    animator.setBool("Grounded", true);
    animator.setTrigger("Jump");
    EXPECT_TRUE(animator.hasParameter("Speed"));
    EXPECT_EQ(animator.getFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.getInteger("Combo"), 3);
    EXPECT_TRUE(animator.getBool("Grounded"));
    EXPECT_TRUE(animator.getTriggerSet("Jump"));
    animator.resetTrigger("Jump");
    EXPECT_FALSE(animator.getTriggerSet("Jump"));
    EXPECT_TRUE(log.warnings().empty());
}

// With a controller the parameter list is closed. A misspelt name is not created, and a setter of
// the wrong type leaves the value alone; both give one warning.
TEST_F(AnimatorTest, ControllerParametersStartAtDefaultsAndRejectUnknownNames) {
    animator.controller = makeController();
    EXPECT_EQ(animator.getFloat("Speed"), 0.5f);
    EXPECT_EQ(animator.getInteger("Combo"), 2);
    animator.setFloat("Sped", 1.0f);
    EXPECT_FALSE(animator.hasParameter("Sped"));
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Animator: parameter 'Sped' does not exist"});
    log.clear();
    animator.setBool("Speed", true);  // wrong type
    EXPECT_EQ(animator.getFloat("Speed"), 0.5f);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Animator: parameter 'Speed' is not a bool"});
}

// With no controller there are no clips or known states, so any name is accepted and kept per
// layer. The cross-fade on layer 1 shows its target at once and leaves layer 0 on Grab.
TEST_F(AnimatorTest, WithoutControllerPlayAndCrossFadeRecordTheState) {
    animator.play("Grab", 0, 0.25f);
    EXPECT_TRUE(animator.isInState("Grab"));
    EXPECT_EQ(animator.normalizedTime(), 0.25f);
    animator.crossFade("Finisher", 0.2f, 1);
    EXPECT_EQ(animator.currentStateName(1), "Finisher");
    EXPECT_EQ(animator.currentStateName(0), "Grab");
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(AnimatorTest, PlayAdvancesNormalizedTimeAndUnknownStateChangesNothing) {
    animator.controller = makeController();
    step();
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // Starts at 0.2 of the clip; ten steps add 0.2 s / 0.5 s = 0.4, which gives the 0.6 expected
    // below.
    animator.play("Attack", 0, 0.2f);
    step(10);  // 0.2 s of a 0.5 s clip
    EXPECT_NEAR(animator.normalizedTime(), 0.6f, 1e-4f);
    animator.play("Nope");
    EXPECT_EQ(animator.currentStateName(), "Attack");
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Animator: state 'Nope' does not exist"});
}

TEST_F(AnimatorTest, CrossFadeTakesItsLengthInSeconds) {
    animator.controller = makeController();
    // The fade is 0.1 s, or five steps. After four the source still counts as the current state
    // and Run as the next one; the fifth completes the switch. Were the length a fraction of the 1
    // s Idle clip the numbers would agree, but for the 0.5 s Run clip they would not.
    animator.crossFade("Run", 0.1f);
    step(4);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_EQ(animator.nextStateName(), "Run");
    step();
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "Run");
    // The target played during the fade: 0.1 s of a 0.5 s clip.
    EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, NonLoopingStateStopsAtItsEndAndFadesToItsNextState) {
    animator.controller = makeController();
    animator.play("Attack");
    step(25);  // exactly the 0.5 s clip
    // The time is held at exactly 1 instead of running past it, and the fade to Idle begins in the
    // same step. That fade takes 0.1 s, so six more steps are one more than it needs.
    EXPECT_EQ(animator.normalizedTime(), 1.0f);
    EXPECT_EQ(animator.nextStateName(), "Idle");
    step(6);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedScalesStateTimeAndADisabledAnimatorHolds) {
    animator.controller = makeController();
    // Ten steps at double speed are 0.4 s of the 1 s Idle clip. The ten steps after disabling must
    // add nothing.
    animator.speed = 2.0f;
    animator.play("Idle");
    step(10);
    EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-4f);
    animator.setEnabled(false);
    step(10);
    EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerTransitionConsumesTheTrigger) {
    animator.controller = makeController();
    animator.play("Run");
    // Set while Run plays, so the transition is taken through its empty source name.
    animator.setTrigger("Hurt");
    step();
    EXPECT_EQ(animator.currentStateName(), "Hurt");
    EXPECT_FALSE(animator.getTriggerSet("Hurt"));
    // Five steps are at least 0.1 s of the 0.4 s clip, about 0.25. If the trigger stayed set, Hurt
    // would be entered again on each step and the time would stay near 0.
    step(5);
    EXPECT_EQ(animator.currentStateName(), "Hurt");  // consumed: no restart
    EXPECT_GT(animator.normalizedTime(), 0.2f);
}

TEST_F(AnimatorTest, BoolTransitionsLeaveOnlyTheirSourceState) {
    animator.controller = makeController();
    animator.play("Attack");
    // Moving stays true across the play call below, so Idle starts its fade to Run on its very
    // first step. Five more steps finish the 0.1 s fade.
    animator.setBool("Moving", true);
    step();
    EXPECT_EQ(animator.currentStateName(), "Attack");  // Idle -> Run only
    animator.play("Idle");
    step();
    EXPECT_EQ(animator.nextStateName(), "Run");
    step(5);
    EXPECT_EQ(animator.currentStateName(), "Run");
    animator.setBool("Moving", false);
    step(6);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventFiresOnceAtItsTimeThroughEveryComponent) {
    auto c = makeController();
    // The event sits at half of a 1 s clip, that is 0.5 s or step 25. 24 steps stop just short at
    // 0.48 s, and three more pass it without depending on rounding at the exact step.
    c->addState("Swing", 1.0f, false).addEvent("Swing", 0.5f, "Hit");
    animator.controller = c;
    std::vector<std::string> trace;
    auto& a = go.addComponent<Receiver>();
    a.trace = &trace;
    a.id = "a";
    auto& b = go.addComponent<Receiver>();
    b.trace = &trace;
    b.id = "b";
    auto& elsewhere = make("other").addComponent<Receiver>();
    animator.play("Swing");
    step(24);
    EXPECT_TRUE(trace.empty());
    step(3);
    ASSERT_EQ(trace.size(), 2u);
    // Only the first six characters are compared, because the frame number after the @ is not part
    // of what is tested.
    EXPECT_EQ(trace[0].substr(0, 6), "a:Hit@");
    EXPECT_EQ(trace[1].substr(0, 6), "b:Hit@");
    // Long enough to run past the end of the clip: a state that does not loop must not fire its
    // event again. The receiver on the other object must stay at 0 throughout.
    step(60);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(elsewhere.hits, 0);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventEveryPass) {
    auto c = std::make_shared<AnimatorController>();
    // One event at each end of the clip, the places where a wrap could drop one or fire it twice.
    // Walk is the only state, so it plays without a play call.
    c->addState("Walk", 0.5f, true).addEvent("Walk", 0.0f, "Hit").addEvent("Walk", 1.0f, "Hit");
    animator.controller = c;
    auto& r = go.addComponent<Receiver>();
    step(110);  // 2.2 s: pass starts at 0, 0.5, 1, 1.5, 2 s and pass ends at 0.5, 1, 1.5, 2 s
    EXPECT_EQ(r.hits, 9);
}

TEST_F(AnimatorTest, EventCallbackThatPlaysAnotherStateStopsTheWalk) {
    // Changes the state from inside the event callback, while the animator is still going through
    // the events of the old state.
    struct Switcher : Component {
        Animator* animator = nullptr;
        int calls = 0;
        void Hit() {
            ++calls;
            animator->play("Idle");
        }
        bool callOperation(std::string_view name) override {
            static constexpr OperationTable<Switcher, 1> ops{{{{"Hit", &Switcher::Hit}}}};
            return ops.call(this, name);
        }
    };
    auto c = makeController();
    // Both events fall due in the first step, which covers 0.02 s / 0.5 s = 0.04 of the clip. The
    // first callback moves to Idle, so the second event belongs to a state that has been left and
    // must not fire.
    c->addEvent("Attack", 0.0f, "Hit").addEvent("Attack", 0.01f, "Hit");
    animator.controller = c;
    auto& s = go.addComponent<Switcher>();
    s.animator = &animator;
    animator.play("Attack");
    step();
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

// No controller and no state is needed: the call goes straight to the components of the animator's
// own object.
TEST_F(AnimatorTest, FireEventSendsToTheAnimatorsObject) {
    auto& r = go.addComponent<Receiver>();
    animator.fireEvent("Hit");
    EXPECT_EQ(r.hits, 1);
}

TEST_F(AnimatorTest, IKPassRunsPerIKLayerOverLiveComponentsInOrder) {
    auto c = makeController();
    // The true argument switches the IK pass on for the new layer, whose index is 1. Layer 0 has
    // it off until setLayerIK, so the first trace holds layer 1 only.
    c->addLayer("Arms", true).addState("Reach", 1.0f, true, 1);
    animator.controller = c;
    std::vector<std::string> trace;
    auto& a = go.addComponent<IKRecorder>();
    a.trace = &trace;
    a.id = "a";
    auto& off = go.addComponent<IKRecorder>();
    off.trace = &trace;
    off.id = "off";
    off.setEnabled(false);
    auto& b = go.addComponent<IKRecorder>();
    b.trace = &trace;
    b.id = "b";
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "b:1"}));
    trace.clear();
    animator.setLayerIK(0, true);
    step();
    // Layers form the outer loop and components the inner one: both components finish layer 0
    // before either sees layer 1. The disabled one is skipped.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0", "b:0", "a:1", "b:1"}));
}

TEST_F(AnimatorTest, IKGoalsAreStoredAndWeightsClamped) {
    std::vector<std::string> trace;
    auto& r = go.addComponent<IKRecorder>();
    r.trace = &trace;
    r.id = "r";
    step();
    EXPECT_TRUE(trace.empty());  // no IK layer yet
    animator.setLayerIK(0, true);
    step();
    EXPECT_EQ(trace, std::vector<std::string>{"r:0"});
    // Weights are held to 0..1, so 1.5 reads back as 1 and -1 as 0. A goal that was never set,
    // such as RightFoot, reads 0.
    animator.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.5f);
    animator.setIKRotationWeight(AvatarIKGoal::LeftHand, -1.0f);
    animator.setIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
    animator.setIKRotation(AvatarIKGoal::LeftHand, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator.getIKRotationWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator.getIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_EQ(animator.getIKRotation(AvatarIKGoal::LeftHand), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightFoot), 0.0f);
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem) {
    step();
    auto& system = engine.service<AnimationSystem>();
    EXPECT_EQ(system.count(), 1);
    engine.destroy(go);
    step();
    EXPECT_EQ(system.count(), 0);
}

// Destroys an object from its IK pass: an animator that leaves during the walk.
struct IKDestroyer : Component {
    GameObject* victim = nullptr;
    void onIKPass(int) override {
        if (victim) gameObject().engine().destroy(*victim);
        // Cleared so that later passes do not touch an object that is already gone.
        victim = nullptr;
    }
};

TEST_F(AnimatorTest, AnimatorsKeepTheirOrderWhileOthersLeave) {
    std::vector<std::string> trace;
    // Entries are not removed when their object is destroyed, so the indexes stay fixed (5 is
    // still "f" below), but those pointers must not be used again.
    std::vector<GameObject*> objects;
    auto add = [&](const std::string& id) { objects.push_back(&makeIKRecorded(id, trace)); };
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h"}) add(id);
    step();
    // Added after the recorder on "c", so c:0 is written before "e" is destroyed. "e" would come
    // later in the same walk and must not show up in the trace.
    auto& destroyer = objects[2]->addComponent<IKDestroyer>();
    destroyer.victim = objects[4];  // "e", later in the walk than "c"
    engine.destroy(go);  // the fixture's own animator, first of all
    for (int i : {0, 1, 3, 6}) engine.destroy(*objects[static_cast<std::size_t>(i)]);  // now more holes than animators
    trace.clear();
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"c:0", "f:0", "h:0"}));
    // Joins after animators have left: it must land at the end, behind "h", and not in a gap
    // further forward.
    add("i");
    engine.destroy(*objects[5]);
    trace.clear();
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"c:0", "h:0", "i:0"}));
    EXPECT_EQ(engine.service<AnimationSystem>().count(), 3);
}

// Destroys many objects from its IK pass, so the animator list is mostly holes in the middle of the walk.
struct IKMassDestroyer : Component {
    std::vector<GameObject*> victims;
    void onIKPass(int) override {
        for (GameObject* v : victims) gameObject().engine().destroy(*v);
        // Emptied so that the next frame's pass does not destroy the same objects twice.
        victims.clear();
    }
};

TEST_F(AnimatorTest, EachAnimatorAdvancesOnceInAFrameWhenMostOthersLeaveDuringTheWalk) {
    std::vector<std::string> trace;
    std::vector<GameObject*> objects;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) objects.push_back(&makeIKRecorded(id, trace));
    auto& destroyer = objects[0]->addComponent<IKMassDestroyer>();
    // One full frame first, so that the animators are listed before the victims are named.
    step();
    // With the fixture's own animator seven are listed: four leaving is more than half of the list.
    destroyer.victims = {objects[1], objects[2], objects[3], objects[4]};
    trace.clear();
    step();
    // "f" stands behind the four that leave. Should entries be moved up during the walk, it could
    // be skipped or advanced twice; one f:0 rules out both. The fixture's animator has no IK layer
    // and leaves no trace, yet it is the third in the final count.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0", "f:0"}));
    trace.clear();
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0", "f:0"}));
    EXPECT_EQ(engine.service<AnimationSystem>().count(), 3);
}

}  // namespace
