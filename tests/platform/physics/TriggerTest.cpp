/*
 * Checks which objects hear a trigger overlap begin and end, in what order and when. Logging
 * components append a line per callback to one shared vector, and take() empties it, so an
 * expectation covers just what happened since the previous take(). Overlaps that begin or end
 * through movement are reported by a physics step, while switching off, deactivating or destroying
 * a side reports the exit during that call. The remaining tests cover objects destroyed from
 * inside a callback, engine shutdown and components that override only one of the callbacks.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"

using namespace platform;

namespace {

// Records the trigger callbacks of its object as "enter:other" / "exit:other".
struct TriggerLog : Component {
    // Not owned, and dereferenced without a check, so it must be set before the first callback
    // arrives.
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
    void onTriggerExit(Collider& other) override {
        log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

// Override one of the two callbacks each.
struct HearsEntersOnly : Component {
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + " enter-only: enter " + other.gameObject().name());
    }
};
struct HearsLeavesOnly : Component {
    std::vector<std::string>* log = nullptr;
    void onTriggerExit(Collider& other) override {
        log->push_back(gameObject().name() + " leave-only: exit " + other.gameObject().name());
    }
};

// Turns the object's collider into a trigger in its own creation step.
struct MakeTrigger : Component {
    // Needs a collider already on the object when the creation step runs.
    void onCreate() override { getComponent<Collider>()->setTrigger(true); }
};

}  // namespace

// Fixture whose logging objects write to one vector, so the order of lines across different
// objects can be compared as well as their content.
class Triggers : public PhysicsScene {
protected:
    std::vector<std::string> log;
    // Makes a sphere, solid or trigger, whose object logs its callbacks under the given name. The
    // returned collider gives access to the object for adding a body or moving it.
    SphereCollider& logged(const std::string& name, const Vector3& pos, bool trigger) {
        auto& s = sphere(name, pos);
        s.setTrigger(trigger);
        s.gameObject().addComponent<TriggerLog>().log = &log;
        return s;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the lines and clears the log in one go.
        out.swap(log);
        return out;
    }
};

TEST_F(Triggers, EnterAndExitReachBothObjectsAfterTheStep) {
    logged("zone", {0, 0, 0}, true);
    auto& mover = logged("mover", {5, 0, 0}, false);
    auto& body = mover.gameObject().addComponent<Rigidbody>();
    body.setKinematic(true);
    build();
    steps(2);
    EXPECT_TRUE(take().empty());

    // The spheres have radius 0.5, so centres 0.8 apart overlap and centres 5 apart do not.
    mover.transform().setPosition({0.8f, 0, 0});
    EXPECT_TRUE(take().empty());  // nothing until a physics step
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
    // Staying inside must not repeat the enter.
    steps(3);
    EXPECT_TRUE(take().empty());

    mover.transform().setPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone exit mover", "mover exit zone"}));
}

TEST_F(Triggers, TheTriggersObjectHearsFirstWhicheverRegisteredFirst) {
    // The expected order follows two rules: the trigger's object hears before a solid visitor's,
    // and between two triggers the one registered first hears first.
    struct Case {
        bool visitorFirst;  // created (and registered) before the trigger
        bool visitorIsTrigger;
        std::vector<std::string> enters;
    };
    const std::vector<Case> cases{
        {false, false, {"zone enter mover", "mover enter zone"}},
        {true, false, {"zone enter mover", "mover enter zone"}},
        // Two triggers: the one registered first hears first.
        {true, true, {"mover enter zone", "zone enter mover"}},
        {false, true, {"zone enter mover", "mover enter zone"}},
    };
    float x = 0;  // each case's pair far from the others
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visitorFirst ? "visitor first" : "trigger first") +
                     (c.visitorIsTrigger ? ", visitor a trigger" : ""));
        // Pairs from earlier rounds stay in the scene. The spacing of 50 and moving each mover
        // back out keep them silent in later rounds.
        x += 50;
        SphereCollider* mover = nullptr;
        if (c.visitorFirst) mover = &logged("mover", {x + 5, 0, 0}, c.visitorIsTrigger);
        logged("zone", {x, 0, 0}, true);
        if (!c.visitorFirst) mover = &logged("mover", {x + 5, 0, 0}, c.visitorIsTrigger);
        mover->gameObject().addComponent<Rigidbody>().setKinematic(true);
        build();
        steps(2);
        EXPECT_TRUE(take().empty());
        mover->transform().setPosition({x + 0.8f, 0, 0});
        steps(1);
        EXPECT_EQ(take(), c.enters);
        mover->transform().setPosition({x + 5, 0, 0});
        steps(1);
        // Exits must come in the same order as the enters, so the expected lines are derived from
        // them: "zone enter mover" becomes "zone exit mover".
        std::vector<std::string> exits = c.enters;
        for (std::string& line : exits) line.replace(line.find("enter"), 5, "exit");
        EXPECT_EQ(take(), exits);
    }
}

TEST_F(Triggers, StaticTriggerPairsWithStaticAndCharacterColliders) {
    logged("zone", {0, 0, 0}, true);
    logged("wall", {0.5f, 0, 0}, false);
    auto& cc = object("player", {0, 0.8f, 0}).addComponent<CharacterController>();
    cc.gameObject().addComponent<TriggerLog>().log = &log;
    // Sits right in the zone but is deactivated before build(), so it must not appear in the log.
    logged("apart", {0, 0, 0}, false).gameObject().setActive(false);
    build();
    steps(1);
    std::vector<std::string> got = take();
    // This test is about which pairs are reported, not their order, so the lines are sorted before
    // comparing. The wall and the player are both solid and report nothing about each other.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"player enter zone", "wall enter zone", "zone enter player",
                                             "zone enter wall"}));
}

TEST_F(Triggers, SwitchingOffOrDestroyingInsideAVolumeLeaves) {
    logged("zone", {0, 0, 0}, true);
    auto& a = logged("a", {0.2f, 0, 0}, false);
    auto& b = logged("b", {-0.2f, 0, 0}, false);
    build();
    steps(1);
    take();

    // No step is needed. Both objects are still active, so both hear the exit.
    a.setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone exit a", "a exit zone"}));
    // The object being destroyed does not hear its own exit; only the zone does.
    engine.destroy(b.gameObject());
    EXPECT_EQ(take(), (std::vector<std::string>{"zone exit b"}));
    steps(2);
    EXPECT_TRUE(take().empty());

    // Beginning an overlap again, unlike ending it, waits for the next step.
    a.setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter a", "a enter zone"}));
}

TEST_F(Triggers, ColliderMadeTriggerInItsCreationStepWorks) {
    auto& zone = sphere("zone", {0, 0, 0});
    // Added after the collider, which its creation step looks up; build() must have run that step
    // for the flag to show below.
    zone.gameObject().addComponent<MakeTrigger>();
    zone.gameObject().addComponent<TriggerLog>().log = &log;
    auto& body = sphere("ball", {0, 3, 0});
    body.gameObject().addComponent<Rigidbody>();
    build();
    EXPECT_TRUE(zone.isTrigger());
    // In 1.2 s the ball falls about 7, from 3 to about -4. It enters near y = 1 and leaves near y
    // = -1; a zone that had stayed solid would not have let it through.
    steps(60);  // the ball falls through the zone
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter ball", "zone exit ball"}));
}

TEST_F(Triggers, SleepingBodyInsideStaysInside) {
    // The zone's lowest point is 0.7 - 0.5 = 0.2, clear of the floor's top at 0, so the floor adds
    // no lines to the log. The ball resting at 0.5 is well inside.
    logged("zone", {0, 0.7f, 0}, true);
    box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = logged("ball", {0, 0.5f, 0}, false);
    auto& rb = ball.gameObject().addComponent<Rigidbody>();
    build();
    steps(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter ball", "ball enter zone"}));
    rb.sleep();
    // A sleeping body must not be taken for one that left, nor entered again.
    steps(20);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_TRUE(take().empty());
}

namespace {

// Ends an overlap one of the ways a scene can: the named side is switched off, deactivated or destroyed.
struct LeaveCase {
    const char* name;
    bool zoneSide;  // act on the trigger (else on the collider inside it)
    int how;        // 0 collider off, 1 object deactivated, 2 object destroyed
    // Switching off a collider lets both objects hear the exit. Deactivating or destroying an
    // object silences that object, so only the other side hears it.
    std::vector<std::string> expected;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// Adds a LeaveCase parameter to the logging fixture, so one test body runs for each way of
// leaving.
class TriggerLeaves : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaves, EndingAnOverlapInsideAVolumeLeavesAtOnceAndOnlyOnce) {
    const LeaveCase& c = GetParam();
    auto& zone = logged("zone", {0, 0, 0}, true);
    auto& a = logged("a", {0.2f, 0, 0}, false);
    build();
    steps(1);
    take();
    Collider& target = c.zoneSide ? static_cast<Collider&>(zone) : a;
    if (c.how == 0) target.setEnabled(false);
    else if (c.how == 1) target.gameObject().setActive(false);
    else engine.destroy(target.gameObject());
    EXPECT_EQ(take(), c.expected);
    // The exit was already delivered during the call, so later steps must not report it a second
    // time.
    steps(3);
    EXPECT_TRUE(take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLeaves,
    ::testing::Values(LeaveCase{"OtherSwitchedOff", false, 0, {"zone exit a", "a exit zone"}},
                      LeaveCase{"OtherDeactivated", false, 1, {"zone exit a"}},
                      LeaveCase{"OtherDestroyed", false, 2, {"zone exit a"}},
                      LeaveCase{"TriggerSwitchedOff", true, 0, {"zone exit a", "a exit zone"}},
                      LeaveCase{"TriggerDeactivated", true, 1, {"a exit zone"}},
                      LeaveCase{"TriggerDestroyed", true, 2, {"a exit zone"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& c) { return std::string(c.param.name); });

namespace {

// Destroys an object (or its own) when something enters.
struct DestroyOnEnter : Component {
    std::vector<std::string>* log = nullptr;
    GameObject* victim = nullptr;
    void onTriggerEnter(Collider& other) override {
        // Logged before destroying, because the victim may be this component's own object.
        log->push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (victim) gameObject().engine().destroy(*victim);
        victim = nullptr;
    }
    void onTriggerExit(Collider& other) override {
        log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

}  // namespace

TEST_F(Triggers, ObjectDestroyedByAnEnterCallbackGetsNoLateEnter) {
    auto& zone = sphere("zone", {0, 0, 0});
    zone.setTrigger(true);
    auto& killer = zone.gameObject().addComponent<DestroyOnEnter>();
    killer.log = &log;
    auto& a = logged("a", {5, 0, 0}, false);
    auto& b = logged("b", {-5, 0, 0}, false);
    b.gameObject().addComponent<Rigidbody>().setKinematic(true);  // its body leaves the world mid-delivery too
    killer.victim = &b.gameObject();
    build();
    steps(1);
    // Both enter in the same step; the first enter destroys b before its own enter is delivered.
    a.transform().setPosition({0.2f, 0, 0});
    // Both moves come before a single step, so both overlaps are found together and the
    // destruction happens while b's enter is still waiting.
    b.transform().setPosition({-0.2f, 0, 0});
    steps(1);
    // Nobody heard b enter, so no exit for b may appear either, here or in the steps that follow.
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter a", "a enter zone"}));
    steps(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, TriggerDestroyingItselfInItsEnterCallbackLeavesTheOthers) {
    auto& zone = sphere("zone", {0, 0, 0});
    zone.setTrigger(true);
    auto& killer = zone.gameObject().addComponent<DestroyOnEnter>();
    killer.log = &log;
    // The victim is the trigger's own object, so the volume disappears while its callbacks are
    // being delivered.
    killer.victim = &zone.gameObject();
    auto& a = logged("a", {5, 0, 0}, false);
    auto& b = logged("b", {-5, 0, 0}, false);
    build();
    steps(1);
    a.transform().setPosition({0.2f, 0, 0});
    b.transform().setPosition({-0.2f, 0, 0});
    steps(1);
    // The enter being delivered reaches both sides, then its leave follows; b's enter had not started, so b
    // hears nothing.
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter a", "a enter zone", "a exit zone"}));
    steps(2);
    EXPECT_TRUE(take().empty());
}

TEST(TriggerShutdown, AnEngineGoingAwayDeliversNoLeaves) {
    // Held by pointer so that the test can end the engine's life itself and still look at the
    // counter afterwards.
    auto engine = std::make_unique<Engine>();
    auto leaves = std::make_shared<int>(0);
    struct CountLeaves : Component {
        // Shared ownership keeps the counter valid for the components during teardown and for the
        // test after it.
        std::shared_ptr<int> leaves;
        void onTriggerExit(Collider&) override { ++*leaves; }
    };
    auto& zone = engine->createObject("zone");
    zone.addComponent<SphereCollider>().setTrigger(true);
    zone.addComponent<CountLeaves>().leaves = leaves;
    auto& inside = engine->createObject("inside");
    inside.transform().setPosition({0.2f, 0, 0});
    inside.addComponent<SphereCollider>();
    inside.addComponent<CountLeaves>().leaves = leaves;
    // Lets the overlap begin first; without it there would be no exit to suppress and the zero
    // would prove nothing.
    engine->runFrames(3, 0.02f);
    engine.reset();
    EXPECT_EQ(*leaves, 0);
}

// Each component hears the callbacks its class overrides, and only those: enters, leaves or both, once per pair.
TEST_F(Triggers, EachComponentHearsTheCallbacksItsClassOverrides) {
    auto& zone = sphere("zone", {0, 0, 0});
    zone.setTrigger(true);
    auto& mover = sphere("mover", {5, 0, 0});
    mover.gameObject().addComponent<Rigidbody>().setKinematic(true);
    // The component overriding both callbacks is added between the two that override one. The
    // expected lines thus show delivery in component order: it comes first for enters and last for
    // exits.
    for (Collider* c : {static_cast<Collider*>(&zone), static_cast<Collider*>(&mover)}) {
        c->gameObject().addComponent<HearsLeavesOnly>().log = &log;
        c->gameObject().addComponent<TriggerLog>().log = &log;
        c->gameObject().addComponent<HearsEntersOnly>().log = &log;
    }
    build();
    steps(2);
    mover.transform().setPosition({0.8f, 0, 0});
    // One step would deliver the callbacks; the extra two would expose a repeat.
    steps(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone enter mover", "zone enter-only: enter mover", "mover enter zone",
                                                "mover enter-only: enter zone"}));
    mover.transform().setPosition({5, 0, 0});
    steps(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone leave-only: exit mover", "zone exit mover",
                                                "mover leave-only: exit zone", "mover exit zone"}));
}
