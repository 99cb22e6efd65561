/*
 * Checks what follows a grapple shot: the fire event grows a line toward the target, its end or a
 * clip event attaches, and the attach starts a pull that moves the player root until it is within
 * the stop distance, cancelled or switched off. Most tests skip aiming and call the animation
 * events or NotifyProjectileAttached directly, then step frames and compare hook order, position,
 * body gravity and line state. The parameterized suite covers growth times, and the last group
 * covers the blending of the hand's IK weights during a shot.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GrappleFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so frame counts of timed phases are exact

/// Fire, line, pull and IK. The fire event works toward CurrentTarget, which is the world origin while idle,
/// so a hand point placed 20 units from the origin gives a 20-unit line.
class GrapplePullTest : public GrappleFixture {
protected:
    // The hooks append their names here in the order they are raised, so a test can check both
    // order and count.
    std::vector<std::string> trace;
    GameObject* hand = nullptr;
    LineRenderer* line = nullptr;

    void SetUp() override {
        GrappleFixture::SetUp();
        hand = &make("Hand");
        hand->transform().setPosition({0, 0, -20});
        grapple->ropeStartTransform = &hand->transform();
        grapple->OnGrappleFired.addListener([this] { trace.push_back("fired"); });
        grapple->OnGrappleAttached.addListener([this] { trace.push_back("attached"); });
        grapple->OnGrappleStop.addListener([this] { trace.push_back("stop"); });
    }
    LineRenderer& addLine() {
        auto& go = make("Line");
        line = &go.addComponent<LineRenderer>();
        grapple->rope = line;
        return *line;
    }
    void start() { step(1, kFrame); }
    /// Puts the player far from the origin, so pulls toward it do not end at once.
    void standBack() { player->transform().setPosition({0, 0, -40}); }
    // Counts over the whole test, since the trace is not cleared between shots.
    int count(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }
    /// Frames after the fire event until the attach.
    int framesToAttach(int limit = 100) {
        // Needs a trace without an earlier attach, or it returns 0 at once. The check comes before
        // the step, so the result is the number of frames run after the fire event, and -1 means
        // that the limit ran out.
        grapple->Animation_OnGrappleFired();
        for (int i = 0; i <= limit; ++i) {
            if (count("attached") > 0) return i;
            step(1, kFrame);
        }
        return -1;
    }
};

TEST_F(GrapplePullTest, CreationHidesTheLineAndSizesItToAtLeastTwoPoints) {
    LineRenderer& l = addLine();
    // A setting of 1 is raised to 2 points at creation; the drawing has a higher minimum of its
    // own.
    grapple->ropeSegments = 1;
    start();
    EXPECT_FALSE(l.enabled());
    EXPECT_EQ(l.positionCount(), 2);
}

struct GrowCase {
    float distance;
    float base;
    int frames;  // ceil(duration / (1/64))
};
// Cases print as their settings, not as raw bytes.
void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.distance << " m, base " << c.base; }

// Takes each case's distance and base time through the full path from the fire event to the
// attach, with the hand placed so that the line to the origin has that length.
class GrappleLineGrowTest : public GrapplePullTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(GrappleLineGrowTest, GrowthTimeScalesWithTheDistance) {
    addLine();
    grapple->lineGrowBaseDuration = GetParam().base;
    // An idle grapple aims at the origin, so the hand's distance from it is the length of the
    // line.
    hand->transform().setPosition({0, 0, -GetParam().distance});
    start();
    EXPECT_EQ(framesToAttach(), GetParam().frames);
}

// The frame counts round up: 0.18 s is 11.52 frames of 1/64 s, so 12; 0.24 s is 15.36, so 16; and
// the minimum of 0.02 s is 1.28, so 2. A negative base falls back on that minimum.
INSTANTIATE_TEST_SUITE_P(Durations, GrappleLineGrowTest,
                         ::testing::Values(GrowCase{20, 0.12f, 12},   // 0.18 s
                                           GrowCase{40, 0.12f, 16},   // 0.24 s
                                           GrowCase{1, -1.0f, 2}));  // at least 0.02 s

TEST_F(GrapplePullTest, LineGrowsAlongItsFinalCurveFromTheHand) {
    LineRenderer& l = addLine();
    // Three points sit at 0, one half and the whole of the current progress, which gives the
    // halved value in the last check.
    grapple->ropeSegments = 3;
    start();
    grapple->Animation_OnGrappleFired();
    EXPECT_TRUE(l.enabled());
    ASSERT_EQ(l.positionCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(l.getPosition(i) == Vector3(0, 0, -20)) << "first frame: all at the start";
    step(6, kFrame);  // progress 6/64 of 0.18 s
    // This is 0.09375 / 0.18, about 0.52, so the tip is just past the middle of the curve. Growing
    // means travelling along the finished curve, not stretching a straight line.
    const float progress = (6.0f / 64.0f) / 0.18f;
    EXPECT_TRUE(l.getPosition(2) == GrappleAutoProbe::curve(*grapple, {0, 0, -20}, {0, 0, 0}, progress));
    EXPECT_TRUE(l.getPosition(1) == GrappleAutoProbe::curve(*grapple, {0, 0, -20}, {0, 0, 0}, progress * 0.5f));
}

TEST_F(GrapplePullTest, CurveBowsUpAndToTheLeftOfItsDirection) {
    const Vector3 a{0, 0, 0}, b{0, 0, 20};
    EXPECT_TRUE(GrappleAutoProbe::curve(*grapple, a, b, 0) == a);
    EXPECT_TRUE(GrappleAutoProbe::curve(*grapple, a, b, 1) == b);
    Vector3 mid = GrappleAutoProbe::curve(*grapple, a, b, 0.5f);
    // The bend grows with the length: 20 units give 0.12 sideways and 0.72 up. Seen along +z, left
    // is -x.
    EXPECT_NEAR(mid.x, -0.006f * 20, 1e-5f);
    EXPECT_NEAR(mid.y, 0.036f * 20, 1e-5f);
    EXPECT_NEAR(mid.z, 10, 1e-5f);
    // A negative bulge mirrors both parts of the bend, so the line sags and leans right.
    grapple->ropeBulge = -0.6f;
    mid = GrappleAutoProbe::curve(*grapple, a, b, 0.5f);
    EXPECT_NEAR(mid.x, 0.12f, 1e-5f);
    EXPECT_NEAR(mid.y, -0.72f, 1e-5f);
    grapple->ropeBulge = 0.6f;
    mid = GrappleAutoProbe::curve(*grapple, {0, 0, 0}, {0, 10, 0}, 0.5f);
    EXPECT_NEAR(mid.x, 0, 1e-6f) << "a vertical line has no sideways bend";
    EXPECT_NEAR(mid.z, 0, 1e-6f);
    EXPECT_NEAR(mid.y, 5 + 0.36f, 1e-5f);
    // A line of zero length has no direction to bend from, so the point itself must come back and
    // not an invalid number.
    EXPECT_TRUE(GrappleAutoProbe::curve(*grapple, b, b, 0.5f) == b);
}

TEST_F(GrapplePullTest, FewerThanThreeSegmentsDrawThree) {
    LineRenderer& l = addLine();
    grapple->ropeSegments = 1;
    standBack();
    start();
    framesToAttach();
    EXPECT_EQ(l.positionCount(), 3);
    EXPECT_TRUE(l.enabled());
}

TEST_F(GrapplePullTest, WithoutALineTheAttachFollowsAfterAFiftiethOfASecondWait) {
    standBack();
    start();
    const float fired = Time::time();
    float attachedAt = -1;
    grapple->OnGrappleAttached.addListener([&] { attachedAt = Time::time(); });
    framesToAttach();
    EXPECT_GE(attachedAt - fired, 0.05f - 1e-6f);
    // The wait ends at the first frame at or after 0.05 s. With frames of 1/64 s that is the
    // fourth, at 0.0625 s.
    EXPECT_LT(attachedAt - fired, 0.05f + kFrame + 1e-6f);
    EXPECT_TRUE(grapple->IsGrappling());
}

TEST_F(GrapplePullTest, BoostFallsFromOneAndAHalfToOneOverItsTime) {
    const float dt = 0.05f;
    grapple->rotateTowardsTravel = false;
    // At this frame length an unboosted step is 20 * 0.05 = 1 unit, so the distance moved in a
    // frame is the boost factor itself.
    step(1, dt);
    std::vector<float> factors;
    float z = 0;
    grapple->NotifyProjectileAttached({0, 0, 100}, nullptr);
    // The position is read before the step, because the attach has already moved the player once.
    // The factors run 1.5, 1.375, 1.25, 1.125, 1, 1, which is 7.25 units in all, so the target at
    // 100 stays far away.
    for (int i = 0; i < 6; ++i) {
        float nz = player->transform().position().z;
        factors.push_back((nz - z) / (20 * dt));
        z = nz;
        step(1, dt);
    }
    EXPECT_NEAR(factors[0], 1.5f, 1e-4f);    // first step, inside the attach
    EXPECT_NEAR(factors[2], 1.25f, 1e-4f);   // after 0.1 s
    EXPECT_NEAR(factors[4], 1.0f, 1e-3f);    // from 0.2 s on
    EXPECT_NEAR(factors[5], 1.0f, 1e-4f);
}

TEST_F(GrapplePullTest, PullTurnsTowardTheTravelDirection) {
    step(1, kFrame);
    grapple->NotifyProjectileAttached({100, 0, 0}, nullptr);
    // Read after the attach, whose own first step may already have turned the player a little.
    const float before = Quaternion::angle(player->transform().rotation(), Quaternion::lookRotation(Vector3::right()));
    step(10, kFrame);
    const float after = Quaternion::angle(player->transform().rotation(), Quaternion::lookRotation(Vector3::right()));
    EXPECT_LT(after, before);
    // Some angle must remain, since the turn is gradual and does not snap to the direction.
    EXPECT_GT(after, 0.1f);
}

TEST_F(GrapplePullTest, PullEndsWithinStopDistanceAndResets) {
    addLine();
    start();
    grapple->NotifyProjectileAttached({0, 0, 10}, nullptr);
    EXPECT_TRUE(grapple->IsGrappling());
    EXPECT_TRUE(line->enabled());
    step(60, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3::zero());
    EXPECT_EQ(count("stop"), 1);
    const float left = 10 - player->transform().position().z;
    EXPECT_LE(left, 2.0f);
    // The boost is over by the time the player arrives, so a full step is 20 / 64 = 0.3125. The
    // pull can therefore end as much as that inside the limit of 2, and at least 1.6875 units
    // remain.
    EXPECT_GT(left, 2.0f - 20 * 1.0f * kFrame - 1e-4f) << "the step is not shortened near the point";
}

TEST_F(GrapplePullTest, AlreadyWithinStopDistanceStopsInTheAttach) {
    auto& body = player->addComponent<Rigidbody>();
    start();
    body.setVelocity({0, 5, 0});
    grapple->NotifyProjectileAttached({0, 0, 1}, nullptr);
    // No frame is stepped between the attach and this check, so both hooks were raised within the
    // one call.
    EXPECT_EQ(trace, (std::vector<std::string>{"attached", "stop"}));
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(body.useGravity()) << "saved and restored within the attach";
    EXPECT_TRUE(body.velocity() == Vector3::zero());
}

TEST_F(GrapplePullTest, PullStartedFromTheStopHookOfAnInstantStopCanStillBeCancelled) {
    start();
    bool chained = false;
    grapple->OnGrappleStop.addListener([&] {
        // The cancel below raises the stop hook again; without this flag it would start yet
        // another pull.
        if (chained) return;
        chained = true;
        // This attach runs nested inside the first one, which has not returned yet. If the outer
        // call recorded its own finished routine on the way out, it would overwrite the record of
        // the chained pull and the cancel could no longer reach it.
        grapple->NotifyProjectileAttached({0, 0, 50}, nullptr);
    });
    grapple->NotifyProjectileAttached({0, 0, 1}, nullptr);  // within stopDistance: stops inside the attach
    ASSERT_TRUE(grapple->IsGrappling()) << "the chained pull runs";
    step(2, kFrame);
    grapple->CancelGrapple();
    const float z = player->transform().position().z;
    step(5, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_FLOAT_EQ(player->transform().position().z, z) << "the cancel reached the chained pull";
}

TEST_F(GrapplePullTest, BodyFloatsDuringThePullAndGetsItsGravityBack) {
    auto& body = player->addComponent<Rigidbody>();
    start();
    grapple->NotifyProjectileAttached({0, 0, 10}, nullptr);
    EXPECT_FALSE(body.useGravity());
    step(3, kFrame);
    EXPECT_GT(player->transform().position().z, 0.5f) << "moved through the body";
    step(60, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(body.useGravity());
}

TEST_F(GrapplePullTest, CharacterControllerMovesARootThatAlsoHasABody) {
    auto& cc = player->addComponent<CharacterController>();
    auto& body = player->addComponent<Rigidbody>();
    body.setKinematic(true);
    start();
    grapple->NotifyProjectileAttached({0, 0, 10}, nullptr);
    EXPECT_FALSE(body.useGravity());
    // The speed is 20 times the starting boost of 1.5. The controller reports it only if it made
    // the move itself, so it takes precedence over the body on the same root.
    EXPECT_NEAR(cc.velocity().z, 30.0f, 0.5f) << "the first step went through the controller's move";
    step(60, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(body.useGravity());
}

TEST_F(GrapplePullTest, EndingWithoutAPullOfItsOwnLeavesTheBodysGravityAsItIs) {
    auto& body = player->addComponent<Rigidbody>();
    auto& a = player->addComponent<Animator>();
    grapple->animator = &a;
    start();
    // Both flag values are tried, because a stop that wrote a default back would pass with one of
    // them and fail with the other.
    for (bool gravity : {true, false}) {
        body.setUseGravity(gravity);
        grapple->CancelGrapple();
        EXPECT_EQ(body.useGravity(), gravity) << "cancel before any pull";
        grapple->Animation_OnGrapplePullComplete();
        EXPECT_EQ(body.useGravity(), gravity) << "pull-complete event before any pull";
    }
    EXPECT_TRUE(a.getTriggerSet("GrappleCancel"));
    // Two rounds with two endings each: the stop hook is raised even when there was no pull to
    // end.
    EXPECT_EQ(trace, (std::vector<std::string>{"stop", "stop", "stop", "stop"}));

    // A finished pull gave its flag back already: a later cancel does not write it over another writer's.
    body.setUseGravity(true);
    grapple->NotifyProjectileAttached({0, 0, 1}, nullptr);  // within stopDistance: ends inside the attach
    ASSERT_TRUE(body.useGravity());
    // Stands in for other code that changes the flag after the pull has ended.
    body.setUseGravity(false);
    grapple->CancelGrapple();
    EXPECT_FALSE(body.useGravity()) << "cancel after a finished pull";
}

TEST_F(GrapplePullTest, SecondAttachDuringAPullKeepsTheGravityFromBeforeTheFirstPull) {
    auto& body = player->addComponent<Rigidbody>();
    start();
    for (bool byCancel : {false, true}) {
        // Measured from where the player is now, so that the second round also has 30 units to
        // cover after the first one moved the root.
        const Vector3 point = player->transform().position() + Vector3{0, 0, 30};
        grapple->NotifyProjectileAttached(point, nullptr);
        step(3, kFrame);
        // Gravity is already off at this moment. Saving the flag again would store false, and the
        // body would stay weightless after the pull.
        grapple->NotifyProjectileAttached(point, nullptr);  // restarts the pull
        ASSERT_TRUE(grapple->IsGrappling());
        EXPECT_FALSE(body.useGravity());
        if (byCancel) grapple->CancelGrapple();
        else step(200, kFrame);
        EXPECT_FALSE(grapple->IsGrappling()) << (byCancel ? "cancel" : "arrival");
        EXPECT_TRUE(body.useGravity()) << (byCancel ? "cancel" : "arrival");
    }
}

TEST_F(GrapplePullTest, CancelWhileTheLineGrowsHidesItAndNoPullFollows) {
    addLine();
    start();
    grapple->Animation_OnGrappleFired();
    step(3, kFrame);
    grapple->CancelGrapple();
    EXPECT_FALSE(line->enabled());
    // The line needs 12 frames in all and 3 have run, so 30 more would have been enough for an
    // attach.
    step(30, kFrame);
    EXPECT_EQ(count("attached"), 0);
    EXPECT_FALSE(grapple->IsGrappling());
}

TEST_F(GrapplePullTest, CancelDuringThePullStopsItWhereItIs) {
    auto& body = player->addComponent<Rigidbody>();
    addLine();
    start();
    grapple->NotifyProjectileAttached({0, 0, 50}, nullptr);
    step(5, kFrame);
    grapple->CancelGrapple();
    step(2, kFrame);  // the body's last move-position lands at the next physics step
    const Vector3 at = player->transform().position();
    step(10, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(body.useGravity());
    EXPECT_FALSE(line->enabled());
    EXPECT_NEAR(player->transform().position().z, at.z, 0.05f);
    EXPECT_FALSE(grapple->CurrentCollider().isSet());
}

TEST_F(GrapplePullTest, ObjectSwitchedOffMidPullEndsThePullAsAStopDoes) {
    // The player carries both the body and the grapple, so switching it off stops the pull routine
    // from outside. The cleanup then has to come from the switch-off itself.
    auto& body = player->addComponent<Rigidbody>();
    addLine();
    start();
    grapple->NotifyProjectileAttached({0, 0, 50}, nullptr);
    step(3, kFrame);
    // The component alone switched off keeps its routines: the pull goes on.
    grapple->setEnabled(false);
    const float z = player->transform().position().z;
    step(3, kFrame);
    EXPECT_TRUE(grapple->IsGrappling());
    EXPECT_GT(player->transform().position().z, z);
    grapple->setEnabled(true);

    player->setActive(false);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(body.useGravity());
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3::zero());
    EXPECT_EQ(trace, (std::vector<std::string>{"attached", "stop"}));

    player->setActive(true);
    // The absent message shows that the grappling state was cleared, so a new request is not
    // turned away after the object comes back.
    grapple->TryGrapple();
    EXPECT_FALSE(log.contains("[GrappleAuto] TryGrapple ignored: already grappling."));
    EXPECT_EQ(count("stop"), 1);
}

TEST_F(GrapplePullTest, ObjectSwitchedOffWhileTheLineGrowsEndsAsASwitchedOffPullDoes) {
    addLine();
    start();
    grapple->Animation_OnGrappleFired();
    step(3, kFrame);
    ASSERT_TRUE(line->enabled());
    ASSERT_TRUE(GrappleAutoProbe::ikActive(*grapple));
    player->setActive(false);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(GrappleAutoProbe::ikActive(*grapple));
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3::zero());
    EXPECT_EQ(trace, (std::vector<std::string>{"fired", "stop"}));

    player->setActive(true);
    // The growth was cut off after 3 of its 12 frames, and switching the object on again does not
    // resume it.
    step(30, kFrame);
    EXPECT_EQ(count("attached"), 0);
    EXPECT_FALSE(line->enabled());
}

// The grapple on a child of the root it pulls: destroyed mid-pull, the body lives on and gets back the gravity
// the pull saved, whatever is destroyed; no hook is raised.
TEST_F(GrapplePullTest, DestroyedMidPullGivesALivingBodyItsGravityBack) {
    auto& body = player->addComponent<Rigidbody>();
    start();
    struct Case {
        const char* what;
        bool gravityBefore;
        bool wholeObject;
    };
    // The third case starts with gravity off, which tells a restored value from one that is simply
    // switched on.
    for (Case c : {Case{"the grapple's object", true, true}, Case{"the grapple alone", true, false},
                   Case{"the grapple's object, gravity off before", false, true}}) {
        auto& rig = make("Rig", &player->transform());
        auto& g = rig.addComponent<GrappleAuto>();
        g.playerRoot = &player->transform();
        int stops = 0;
        g.OnGrappleStop.addListener([&stops] { ++stops; });
        step(1, kFrame);
        body.setUseGravity(c.gravityBefore);
        // Puts the root back to the same start, as the case before has pulled it forward.
        player->transform().setPosition({0, 0, -40});
        g.NotifyProjectileAttached({0, 0, 50}, nullptr);
        step(3, kFrame);
        ASSERT_TRUE(g.IsGrappling()) << c.what;
        EXPECT_FALSE(body.useGravity()) << c.what;
        if (c.wholeObject) engine.destroy(rig);
        else engine.destroy(g);
        // Checked before any further frame, so the destruction itself has to hand the flag back.
        EXPECT_EQ(body.useGravity(), c.gravityBefore) << c.what;
        EXPECT_EQ(stops, 0) << c.what;
        step(1, kFrame);
        // When the grapple alone was destroyed, its rig object is still there and must go before
        // the next case makes another.
        if (!c.wholeObject) engine.destroy(rig);
        step(1, kFrame);
    }
    // The whole player at once: the body goes first, and nothing reaches it afterwards.
    auto& rig = make("Rig", &player->transform());
    auto& g = rig.addComponent<GrappleAuto>();
    g.playerRoot = &player->transform();
    step(1, kFrame);
    g.NotifyProjectileAttached({0, 0, 50}, nullptr);
    step(2, kFrame);
    engine.destroy(*player);
    step(1, kFrame);
}

TEST_F(GrapplePullTest, PullCompleteEventEndsThePullAnywhere) {
    start();
    grapple->NotifyProjectileAttached({0, 0, 50}, nullptr);
    step(2, kFrame);
    // Called by name, the way an animation clip reaches it. The player is still far from the
    // target, so distance plays no part in this ending.
    grapple->callOperation("Animation_OnGrapplePullComplete");
    EXPECT_TRUE(log.contains("[GrappleAuto] Animation_OnGrapplePullComplete called."));
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_EQ(count("stop"), 1);
    const float z = player->transform().position().z;
    step(5, kFrame);
    EXPECT_FLOAT_EQ(player->transform().position().z, z);
}

TEST_F(GrapplePullTest, LosingTheRootStopsThePullAtItsNextStep) {
    auto& root = make("Root");
    // The pulled root is a separate object, so it can be destroyed while the grapple itself lives
    // on.
    grapple->playerRoot = &root.transform();
    start();
    grapple->NotifyProjectileAttached({0, 0, 50}, nullptr);
    step(1, kFrame);
    engine.destroy(root);
    // The loss is noticed when the routine next runs, so for the rest of this frame the grapple
    // still reports a pull.
    EXPECT_TRUE(grapple->IsGrappling());
    step(1, kFrame);
    EXPECT_FALSE(grapple->IsGrappling());
    EXPECT_EQ(count("stop"), 1);
}

TEST_F(GrapplePullTest, LineEndAndClipEventBothAttachAndThePullRestarts) {
    addLine();
    standBack();
    start();
    framesToAttach();
    step(3, kFrame);
    // The end of the line has attached already, so this is a second attach during a running pull:
    // its hook is raised again and the pull starts over.
    grapple->callOperation("Animation_OnGrappleAttached");
    EXPECT_EQ(count("attached"), 2);
    EXPECT_TRUE(grapple->IsGrappling());
    step(120, kFrame);
    // Restarting does not count as a stop; the one entry comes from the arrival.
    EXPECT_EQ(count("stop"), 1);
}

TEST_F(GrapplePullTest, LineLostWhileGrowingWarnsOnceAndStillAttaches) {
    addLine();
    standBack();
    start();
    grapple->Animation_OnGrappleFired();
    step(2, kFrame);
    engine.destroy(line->gameObject());
    // The growth keeps its timing without a line to draw, so the attach still comes after 12
    // frames, within the 22 stepped here.
    step(20, kFrame);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"GrappleAuto: 'rope' is not set; the growing line is not drawn."}));
    EXPECT_EQ(count("attached"), 1);
    EXPECT_TRUE(grapple->IsGrappling());
}

TEST_F(GrapplePullTest, ClipAttachDuringGrowthStopsTheLineSoItNeverAttachesAgain) {
    addLine();
    start();
    grapple->Animation_OnGrappleFired();
    step(2, kFrame);
    // Comes after 2 of the 12 growth frames. The remaining growth has to be stopped, or its end
    // would attach a second time.
    grapple->Animation_OnGrappleAttached();
    step(30, kFrame);
    EXPECT_EQ(count("attached"), 1);
}

// Adds an animator with an IK pass on layer 0 and stands the player back, so that a pull lasts
// long enough to watch the weights. The animator is assigned before the first step, when the
// grapple is created.
class GrappleIKTest : public GrapplePullTest {
protected:
    Animator* anim = nullptr;
    void SetUp() override {
        GrapplePullTest::SetUp();
        anim = &player->addComponent<Animator>();
        anim->setLayerIK(0, true);
        grapple->animator = anim;
        standBack();
        start();
    }
    float weight() const { return anim->getIKPositionWeight(AvatarIKGoal::RightHand); }
};

TEST_F(GrappleIKTest, HandBlendsInTowardTheLineStartAndOutAfterTheStop) {
    grapple->ikTargetLocalOffset = {0, 0, 1};
    hand->transform().setRotation(Quaternion::euler(0, 90, 0));
    grapple->Animation_OnGrappleFired();
    step(1, kFrame);
    // The weight moves by 8 per second, which is 0.125 in a frame of 1/64 s, so it takes 8 frames
    // to reach 1 and 8 more to fall back to 0.
    EXPECT_FLOAT_EQ(weight(), 8 * kFrame);
    EXPECT_FLOAT_EQ(anim->getIKRotationWeight(AvatarIKGoal::RightHand), 8 * kFrame);
    // The offset turns with the hand point: local +z is world +x.
    EXPECT_TRUE(anim->getIKPosition(AvatarIKGoal::RightHand) == Vector3(1, 0, -20));
    // The hand goal looks from the offset position (1, 0, -20) toward the target at the origin,
    // which gives the direction (-1, 0, 20).
    EXPECT_TRUE(anim->getIKRotation(AvatarIKGoal::RightHand) ==
                Quaternion::lookRotation(Vector3(-1, 0, 20).normalized()));
    step(7, kFrame);
    EXPECT_FLOAT_EQ(weight(), 1.0f);

    grapple->CancelGrapple();
    step(4, kFrame);
    EXPECT_FLOAT_EQ(weight(), 0.5f);
    step(4, kFrame);
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    EXPECT_FLOAT_EQ(GrappleAutoProbe::ikWeight(*grapple), 0.0f);
}

TEST_F(GrappleIKTest, IdleGrappleWritesZeroWeightsEveryPass) {
    // The preset value shows that the idle grapple does write zeros, so weights set by other code
    // on this hand do not last.
    anim->setIKPositionWeight(AvatarIKGoal::RightHand, 0.7f);
    anim->setIKRotationWeight(AvatarIKGoal::RightHand, 0.7f);
    step(1, kFrame);
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    EXPECT_FLOAT_EQ(anim->getIKRotationWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(GrappleIKTest, IKSwitchedOffWritesNothing) {
    grapple->useAnimatorIK = false;
    anim->setIKPositionWeight(AvatarIKGoal::RightHand, 0.7f);
    grapple->Animation_OnGrappleFired();
    step(3, kFrame);
    EXPECT_FLOAT_EQ(weight(), 0.7f);
}

TEST_F(GrappleIKTest, TwoIKLayersBlendTwiceAsFastOnTheChosenHand) {
    // Each layer with IK runs its own pass, and each pass adds 0.125, so one frame gives 0.25.
    anim->setLayerIK(1, true);
    // Goal 2 is the left hand, in the order left foot, right foot, left hand, right hand.
    grapple->ikHand = 2;
    grapple->Animation_OnGrappleFired();
    step(1, kFrame);
    EXPECT_FLOAT_EQ(anim->getIKPositionWeight(AvatarIKGoal::LeftHand), 16 * kFrame);
    EXPECT_FLOAT_EQ(weight(), 0.0f);
}

TEST_F(GrappleIKTest, HandGoalOutsideTheFourLimbsIsNotWritten) {
    // Valid goals are 0 to 3. A larger number is refused with one warning over both frames and is
    // not clamped to a neighbouring limb.
    grapple->ikHand = 7;
    grapple->Animation_OnGrappleFired();
    step(2, kFrame);
    for (auto goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
        EXPECT_FLOAT_EQ(anim->getIKPositionWeight(goal), 0.0f);
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{"GrappleAuto: 'an IK goal (0 to 3) in ikHand' is not set; no hand goal is written."}));
}

}  // namespace
