/*
 * Checks the whole life of a rope ride: mount, snap, ride along the spline, and dismount. The
 * fixture builds a rope and a player, then steps frames while feeding simulated axes and buttons
 * to the RopeController, and the tests read position, facing, body state and log lines. A mount
 * looks for the nearest point on the rope, snaps the player there and only then hands control to
 * the ride. A dismount takes two steps: the ride ends at once, and the player's own motion comes
 * back in the following frame. Several tests depend on this frame-by-frame order, so changing the
 * number of frames changes what they prove.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ExtraScript/RopeController.h"
#include "ExtraScript/SplineRope.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using platform::Input;
using platform::Quaternion;
using platform::Ref;
using platform::Time;
using platform::Transform;
using platform::Vector3;

namespace {

// Frames of 1/32 s keep the snap's accumulated time exact.
constexpr float kFrame = 1.0f / 32.0f;

// An empty component in the role of the player's movement script; the tests look only at whether
// it is enabled.
struct Mover : platform::Component {};

class RopeControllerTest : public EngineFixture {
protected:
    RopeController* controller = nullptr;
    platform::GameObject* player = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::CharacterController* capsule = nullptr;
    Mover* mover = nullptr;

    void frames(int n = 1) { step(n, kFrame); }

    // A straight rope of 40 samples from `from` to `to`: t = x / 10 for the default rope.
    SplineRope& makeRope(const Vector3& from = {0, 0, 0}, const Vector3& to = {10, 0, 0}, const char* name = "Rope") {
        auto& go = make(name);
        auto& rope = go.addComponent<SplineRope>();
        auto& a = make("A", &go.transform());
        auto& b = make("B", &go.transform());
        a.transform().setPosition(from);
        b.transform().setPosition(to);
        rope.controlPointTransforms = std::vector<Ref<Transform>>{a.transform(), b.transform()};
        return rope;
    }

    // Without parts, body, capsule and mover stay null, and the controller's movementComponent is
    // left unset. A test that passes false must not read those pointers.
    void makePlayer(const Vector3& at, bool withParts = true) {
        player = &make("Player");
        player->setTag("Player");
        player->transform().setPosition(at);
        if (withParts) {
            body = &player->addComponent<platform::Rigidbody>();
            // Frames run before the mount, and with gravity on the player would fall away from the
            // given position in them.
            body->setUseGravity(false);
            capsule = &player->addComponent<platform::CharacterController>();
            mover = &player->addComponent<Mover>();
        }
        controller = &player->addComponent<RopeController>();
        if (mover) controller->movementComponent = mover;
    }

    // Builds the scene, runs one frame (so the frame time reads kFrame) and mounts.
    void mountAt(SplineRope& rope, float snapDuration = 0.0f) {
        // With the default of zero the snap completes inside the mount call, so the caller is
        // already on the rope. A positive duration leaves the player in the snap.
        controller->snapDuration = snapDuration;
        frames();
        controller->MountSplineRope(&rope);
    }

    Vector3 position() const { return player->transform().position(); }
    Vector3 facing() const { return player->transform().forward(); }
};

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// --- mount ---------------------------------------------------------------------------------------------------

TEST_F(RopeControllerTest, MountRefinesBetweenSamplesAndPlacesThePlayerAtThatDistance) {
    // Samples lie 0.25 apart, so x = 4 (t = 0.4) is the nearest to 4.1. Two entries times 40
    // samples put the probes 1/160 of t apart, and the second one past 0.4 is t = 0.4125, which is
    // x = 4.125 and only 0.025 away.
    SplineRope& rope = makeRope();
    makePlayer({4.1f, 1, 0});
    controller->enableDebugLogs = true;
    controller->snapHeightOffset = 0.5f;
    mountAt(rope);
    // The nearest sample is x = 4; a probe between samples at x = 4.125 is nearer.
    EXPECT_TRUE(log.contains("[RopeController] Mounted bestT=0.4125 distance=4.1250 ropeLen=10.0000"));
    EXPECT_TRUE(controller->isOnRope());
    expectNear(position(), {4.125f, 0.5f, 0});
    expectNear(facing(), Vector3::right());
}

struct EndCase {
    const char* name;
    Vector3 at;
    const char* line;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RopeControllerEnds : public RopeControllerTest, public ::testing::WithParamInterface<EndCase> {};

// The search must not leave the range 0 to 1 of t: a player at x = -3 gets t = 0 and one at x = 13
// gets t = 1.
TEST_P(RopeControllerEnds, APlayerBeyondAnEndMountsAtThatEnd) {
    SplineRope& rope = makeRope();
    makePlayer(GetParam().at);
    controller->enableDebugLogs = true;
    mountAt(rope);
    EXPECT_TRUE(log.contains(GetParam().line)) << ::testing::PrintToString(log.infos());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RopeControllerEnds,
    ::testing::Values(EndCase{"BeyondStart", {-3, 0, 0}, "[RopeController] Mounted bestT=0.0000 distance=0.0000 ropeLen=10.0000"},
                      EndCase{"BeyondEnd", {13, 0, 0}, "[RopeController] Mounted bestT=1.0000 distance=10.0000 ropeLen=10.0000"}),
    [](const auto& p) { return std::string(p.param.name); });

// The probe window spans the rope's entries (empty ones count) times the curve's own sample count.
struct WindowCase {
    const char* name;
    // Puts an unset reference between the two end points. It adds no point to the curve but still
    // counts as an entry in the probe window.
    bool emptyMiddle;
    int samplesPerSegment;
    // Chosen so that another probe spacing would pick another point and change the logged line.
    float playerX;
    const char* line;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class RopeControllerWindow : public RopeControllerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RopeControllerWindow, ProbesFollowEntriesAndTheCurvesSampleCount) {
    const WindowCase& c = GetParam();
    auto& go = make("Rope");
    auto& rope = go.addComponent<SplineRope>();
    // A value below the curve's own minimum is raised: 3 becomes 6 a segment. The samples then lie
    // 1/6 of t apart, the one nearest to x = 5.4 is t = 0.5, and one probe further, 0.5 + 1/24,
    // gives 5.4167.
    rope.samplesPerSegment = c.samplesPerSegment;
    auto& a = make("A", &go.transform());
    auto& b = make("B", &go.transform());
    b.transform().setPosition({10, 0, 0});
    std::vector<Ref<Transform>> entries{a.transform()};
    if (c.emptyMiddle) entries.emplace_back();
    entries.emplace_back(b.transform());
    rope.controlPointTransforms = std::move(entries);
    makePlayer({c.playerX, 1, 0});
    controller->enableDebugLogs = true;
    mountAt(rope);
    EXPECT_TRUE(log.contains(c.line)) << ::testing::PrintToString(log.infos());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RopeControllerWindow,
    ::testing::Values(
        // 3 entries x 40: half-width 1/30, probes 1/240 apart; without the empty entry the probe would be 4.125.
        WindowCase{"EmptyEntryCounts", true, 40, 4.1f,
                   "[RopeController] Mounted bestT=0.4083 distance=4.0833 ropeLen=10.0000"},
        // The curve samples 6 a segment (not the rope's 3): half-width 1/3, probes 1/24 apart.
        WindowCase{"RaisedSampleCount", false, 3, 5.4f,
                   "[RopeController] Mounted bestT=0.5417 distance=5.4167 ropeLen=10.0000"}),
    [](const auto& p) { return std::string(p.param.name); });

// Both ends coincide, so the true length is 0. The controller reports 0.0001 instead, which keeps
// a division of distance by length finite, and riding leaves the player in place.
TEST_F(RopeControllerTest, ARopeWithoutLengthIsRiddenAsATinyOne) {
    SplineRope& rope = makeRope({2, 0, 0}, {2, 0, 0});
    makePlayer({0, 0, 0});
    controller->enableDebugLogs = true;
    mountAt(rope);
    EXPECT_TRUE(log.contains("[RopeController] Mounted bestT=0.0000 distance=0.0000 ropeLen=0.0001"));
    EXPECT_FLOAT_EQ(controller->mountedRopeLength(), 0.0001f);
    Input::setAxis("Horizontal", 1);
    frames(5);
    expectNear(position(), {2, 0, 0});
}

TEST_F(RopeControllerTest, TheSnapReachesTheTargetInTheStepWhereItsTimeIsUpAndRidesFromTheNext) {
    SplineRope& rope = makeRope();
    makePlayer({5, 2, 0});
    mountAt(rope, 0.125f);  // four steps of 1/32 s
    const Vector3 start{5, 2, 0}, target{5, 0, 0};
    // The first of the four steps runs inside the mount call, so a quarter of the time has passed.
    // Smoothstep of 0.25 is 0.1875 - 0.03125 = 0.15625, which puts the player at y = 1.6875.
    const float s1 = 3 * 0.25f * 0.25f - 2 * 0.25f * 0.25f * 0.25f;
    expectNear(position(), Vector3::lerp(start, target, s1));
    EXPECT_FALSE(controller->isOnRope());
    frames(2);
    EXPECT_FALSE(controller->isOnRope());
    // The fourth step puts the player on the target, but the ride is not on yet; it takes one more
    // frame for isOnRope to turn true.
    frames();
    expectNear(position(), target);
    EXPECT_FALSE(controller->isOnRope());
    frames();
    EXPECT_TRUE(controller->isOnRope());
    expectNear(facing(), Vector3::right());
}

TEST_F(RopeControllerTest, ASnapOfZeroDurationCompletesInsideTheRequest) {
    SplineRope& rope = makeRope();
    makePlayer({5, 2, 0});
    // A negative duration counts as zero, so no frame has to pass before the ride is on.
    mountAt(rope, -1.0f);
    EXPECT_TRUE(controller->isOnRope());
    EXPECT_EQ(position(), Vector3(5, 0, 0));
}

TEST_F(RopeControllerTest, MountSwitchesThePlayersOwnMotionOff) {
    SplineRope& rope = makeRope();
    makePlayer({5, 1, 0});
    frames();
    body->setVelocity({1, 2, 3});
    // No frame runs after this call, so the checks below prove that the request itself switches
    // everything off, not the end of the snap.
    controller->MountSplineRope(&rope);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(mover->enabled());
}

TEST_F(RopeControllerTest, APlayerWithoutBodyControllerOrMovementStillMounts) {
    SplineRope& rope = makeRope();
    makePlayer({5, 1, 0}, /*withParts=*/false);
    // A snap of 0.05 s needs two steps of 1/32 s, the first of them inside the mount. Three frames
    // therefore cover the snap and the change to the ride.
    mountAt(rope, 0.05f);
    frames(3);
    EXPECT_TRUE(controller->isOnRope());
    EXPECT_EQ(position(), Vector3(5, 0, 0));
    EXPECT_TRUE(log.warnings().empty());
}

// The rope runs towards negative z, so the model has to turn fully round while the player's own
// transform keeps its forward direction.
TEST_F(RopeControllerTest, TheFacingRootTurnsInsteadOfTheOwnTransform) {
    SplineRope& rope = makeRope({0, 0, 0}, {0, 0, -10});
    makePlayer({0, 0, -5});
    auto& model = make("Model", &player->transform());
    controller->orientationRoot = model.transform();
    mountAt(rope);
    expectNear(model.transform().forward(), Vector3::back());
    expectNear(facing(), Vector3::forward());
}

TEST_F(RopeControllerTest, EachMountStartsTheRideFromItsOwnSnapTarget) {
    SplineRope& first = makeRope();
    SplineRope& second = makeRope({0, 0, 4}, {10, 0, 4}, "Second");
    makePlayer({5, 0, 0});
    mountAt(first);
    Input::setAxis("Horizontal", 1);
    frames(5);  // the smoothing now carries a velocity
    // The exit needs the following frame to finish; a mount before that would be refused.
    controller->ForceExitRope();
    frames();
    Input::setAxis("Horizontal", 0);
    player->transform().setPosition({2, 0, 4});
    controller->MountSplineRope(&second);
    ASSERT_TRUE(controller->isOnRope());
    Input::setAxis("Horizontal", 1);
    frames();
    // From rest at the snap target, as a first mount would be.
    Vector3 velocity;
    // The local velocity starts at zero. Speed left over from the first ride would carry the
    // player to another x than this call computes.
    const Vector3 expected =
        Vector3::smoothDamp({2, 0, 4}, {2 + 3.0f * kFrame, 0, 4}, velocity, controller->positionSmoothTime, kFrame);
    expectNear(position(), expected, 1e-5f);
    expectNear(facing(), Vector3::right());
}

// --- refused requests --------------------------------------------------------------------------------------

TEST_F(RopeControllerTest, RequestsForAnAbsentOrDestroyedRopeDoNothing) {
    SplineRope& rope = makeRope();
    makePlayer({5, 1, 0});
    frames();
    controller->MountSplineRope(nullptr);
    // The rope pointer is passed on after its object is destroyed, and the controller must treat
    // it like null: not busy, and the body not made kinematic.
    engine.destroy(rope.gameObject());
    controller->MountSplineRope(&rope);
    EXPECT_FALSE(controller->isBusy());
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(RopeControllerTest, OneRopeAtATime) {
    SplineRope& first = makeRope();
    SplineRope& second = makeRope({0, 0, 3}, {10, 0, 3}, "Second");
    makePlayer({5, 1, 0});

    // During the snap.
    mountAt(first, 0.125f);
    controller->MountSplineRope(&second);
    EXPECT_EQ(controller->rope(), &first);
    frames(4);
    ASSERT_TRUE(controller->isOnRope());
    expectNear(position(), {5, 0, 0});

    // On the rope.
    controller->MountSplineRope(&second);
    EXPECT_EQ(controller->rope(), &first);

    // Between the two dismount steps, also after a refused second exit request.
    controller->ForceExitRope();
    // The ride is over here, but rope() still returns the first rope until the next frame, and
    // that is what blocks the new mount.
    ASSERT_FALSE(controller->isOnRope());
    controller->ForceExitRope();
    controller->MountSplineRope(&second);
    EXPECT_EQ(controller->rope(), &first);
    frames();
    EXPECT_EQ(controller->rope(), nullptr);
    EXPECT_FALSE(body->isKinematic());

    // Once the player is handed back, the next mount is taken.
    controller->MountSplineRope(&second);
    EXPECT_EQ(controller->rope(), &second);
}

TEST_F(RopeControllerTest, ARopeDestroyedDuringTheSnapLeavesThePlayerOnItUntilForcedOff) {
    SplineRope& rope = makeRope();
    makePlayer({5, 1, 0});
    mountAt(rope, 0.125f);
    engine.destroy(rope.gameObject());
    // The snap runs to its end without the rope, because it heads for the target found at the
    // mount.
    frames(4);
    EXPECT_TRUE(controller->isOnRope());
    expectNear(position(), {5, 0, 0});

    Input::setAxis("Horizontal", 1);
    Input::tapButton("Jump");
    // With the rope gone, neither the stick nor the jump has an effect. ForceExitRope still works
    // and gives the player its parts back.
    frames(3);
    EXPECT_TRUE(controller->isOnRope());
    expectNear(position(), {5, 0, 0});

    controller->ForceExitRope();
    frames();
    EXPECT_FALSE(controller->isBusy());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(mover->enabled());
}

// --- cooldown ------------------------------------------------------------------------------------------------

TEST_F(RopeControllerTest, CanAutoAttachBeforeAnyDismountAllowsCooldownsUpTo999SecondsPlusTheClock) {
    makePlayer({0, 0, 0});
    frames(10);
    const float now = Time::time();
    EXPECT_TRUE(controller->CanAutoAttach(999.0f + now));
    EXPECT_FALSE(controller->CanAutoAttach(999.0f + now + 1.0f));
}

TEST_F(RopeControllerTest, CanAutoAttachHoldsWhenTheCooldownEqualsTheTimeSinceTheDismount) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    frames(3);
    // Read in the same frame as the exit request. The cooldown counts from that request; counting
    // from the second dismount step would make the elapsed time one frame shorter and fail the
    // equality check.
    const float dismountTime = Time::time();
    controller->ForceExitRope();
    frames(7);
    const float since = Time::time() - dismountTime;
    EXPECT_TRUE(controller->CanAutoAttach(since));
    // The next larger float is already refused, so the limit is inclusive to the last bit. The
    // 1000 only gives the direction to step in.
    EXPECT_FALSE(controller->CanAutoAttach(std::nextafter(since, 1000.0f)));
}

// --- ride ----------------------------------------------------------------------------------------------------

struct StickCase {
    const char* name;
    float h, v;
    // Expected sign of travel. It is multiplied by the full speed of 3 units a second, so 0.26 and
    // 1 on the stick must both give +3/32 in one frame.
    float direction;  // -1, 0 or +1
};
// Cases print as their name, not as raw bytes.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class RopeControllerStick : public RopeControllerTest, public ::testing::WithParamInterface<StickCase> {};

// The deadzone applies to the stick as a whole, not to its horizontal part alone: (0.1, 0.9) has a
// length of about 0.91, so its small rightward part counts. A length of exactly 0.25 is still
// inside the deadzone.
TEST_P(RopeControllerStick, OnlyTheHorizontalSignBeyondTheDeadzoneMovesAtFullSpeed) {
    const StickCase& c = GetParam();
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    Input::setAxis("Horizontal", c.h);
    Input::setAxis("Vertical", c.v);
    frames();
    EXPECT_NEAR(controller->distanceAlongRope(), 5.0f + c.direction * 3.0f * kFrame, 1e-4f);
    if (c.direction == 0.0f) expectNear(facing(), Vector3::right());
}

INSTANTIATE_TEST_SUITE_P(Cases, RopeControllerStick,
                         ::testing::Values(StickCase{"AtTheDeadzone", 0.25f, 0, 0},
                                           StickCase{"StraightUp", 0, 0.9f, 0},
                                           StickCase{"StraightDown", 0, -1, 0},
                                           StickCase{"TinyRightCountsAsZero", 1e-44f, 0.9f, 0},
                                           StickCase{"MostlyUpALittleRight", 0.1f, 0.9f, 1},
                                           StickCase{"JustPastTheDeadzone", 0.26f, 0, 1},
                                           StickCase{"HalfLeft", -0.5f, 0, -1},
                                           StickCase{"FullRight", 1, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RopeControllerTest, BindingsReplaceTheNamedAxesAndButton) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    controller->horizontalInput = platform::ControlBinding("RopeX", "", "");
    controller->verticalInput = platform::ControlBinding("RopeY", "", "");
    controller->jumpInput = platform::ControlBinding("", "", "RopeJump");
    mountAt(rope);
    // The old names are driven first and must do nothing, which shows that a binding replaces them
    // and does not add to them.
    Input::setAxis("Horizontal", 1);
    Input::tapButton("Jump");
    frames();
    EXPECT_NEAR(controller->distanceAlongRope(), 5.0f, 1e-4f);
    EXPECT_TRUE(controller->isOnRope());
    Input::setAxis("RopeX", -1);
    frames();
    EXPECT_NEAR(controller->distanceAlongRope(), 5.0f - 3.0f * kFrame, 1e-4f);
    Input::tapMobileButton("RopeJump");
    frames();
    EXPECT_FALSE(controller->isOnRope());
}

// From x = 9 the end is reached after 11 frames at 3/32 a frame, and the way back over 10 units
// takes 107. The remaining frames let the position smoothing and the turn settle.
TEST_F(RopeControllerTest, TheDistanceStaysClampedAtTheEndsWhileThePlayerTurnsToTheHeldDirection) {
    SplineRope& rope = makeRope();
    makePlayer({9, 0, 0});
    mountAt(rope);
    Input::setAxis("Horizontal", 1);
    frames(30);
    EXPECT_FLOAT_EQ(controller->distanceAlongRope(), 10.0f);
    expectNear(position(), {10, 0, 0}, 1e-3f);
    Input::setAxis("Horizontal", -1);
    frames(150);
    EXPECT_FLOAT_EQ(controller->distanceAlongRope(), 0.0f);
    expectNear(facing(), Vector3::left(), 1e-3f);
}

TEST_F(RopeControllerTest, SmallTargetMovesAreTakenExactlyLargerOnesAreSmoothed) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    Input::setAxis("Horizontal", 1);
    frames();
    const float target = 5.0f + 3.0f * kFrame;
    EXPECT_GT(position().x, 5.0f);
    EXPECT_LT(position().x, target - 0.001f);

    // The target moves 3/32 a frame, now below the threshold, so the player lands exactly on it: 5
    // + 2 * 3/32 = 5.1875.
    controller->minPositionDelta = 1.0f;
    frames();
    EXPECT_NEAR(position().x, target + 3.0f * kFrame, 1e-5f);
}

TEST_F(RopeControllerTest, TheRideWritesThePositionAlsoWithAnIdleStick) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    frames();
    // The player is moved 3 units off and is back exactly on the rope one frame later. The
    // smoothing threshold is thus not measured from the transform, or the return would be gradual.
    player->transform().setPosition({5, 3, 0});
    frames();
    EXPECT_EQ(position(), Vector3(5, 0, 0));
}

TEST_F(RopeControllerTest, TheDebugLineShowsInputDistanceAndT) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    controller->enableDebugLogs = true;
    mountAt(rope);
    Input::setAxis("Horizontal", 1);
    frames();
    // 3/32 is 0.09375, so the distance 5.09375 prints as 5.094 and t as 0.5094.
    EXPECT_TRUE(log.contains("[RopeController] rawH=1.00 rawV=0.00 h=1 dist=5.094/10.000 t=0.5094"))
        << ::testing::PrintToString(log.infos());
}

// The ride limit is the length measured at the mount, while the position comes from the rope as it
// is now. On the rope stretched to 20 the player stops at distance 10, which is x = 10 and not the
// new end. Shortened to 6, the rope ends before that distance and the player is held at its end.
TEST_F(RopeControllerTest, TheMountedLengthIsKeptWhenTheRopeChanges) {
    SplineRope& rope = makeRope();
    makePlayer({8, 0, 0});
    mountAt(rope);
    Transform& end = *(*rope.controlPointTransforms)[1];
    end.setPosition({20, 0, 0});
    Input::setAxis("Horizontal", 1);
    frames(60);
    EXPECT_FLOAT_EQ(controller->distanceAlongRope(), 10.0f);
    expectNear(position(), {10, 0, 0}, 1e-3f);

    end.setPosition({6, 0, 0});
    frames(30);
    expectNear(position(), {6, 0, 0}, 1e-3f);
}

// --- dismount --------------------------------------------------------------------------------------------------

TEST_F(RopeControllerTest, AJumpWithAnIdleStickPushesAlongIncreasingTInTwoSteps) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    controller->enableDebugLogs = true;
    mountAt(rope);
    Input::setAxis("Horizontal", -1);
    // Facing back shows that the push of an idle jump follows the rope's direction of increasing t
    // and not the way the player looks.
    frames(40);  // now facing back along the rope
    Input::setAxis("Horizontal", 0);
    Input::tapButton("Jump");
    frames();
    const float jumpTime = Time::time();
    EXPECT_FALSE(controller->isOnRope());
    // In the first step the body is still kinematic and the mover is off; the push and the
    // handover follow in the next frame.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(controller->rope(), &rope);
    controller->ForceExitRope();  // between the steps: nothing
    const Vector3 held = position();
    frames();
    EXPECT_EQ(controller->rope(), nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(mover->enabled());
    expectNear(body->velocity(), {2, 2, 0});
    expectNear(position(), held);
    EXPECT_EQ(log.count("[RopeController] Dismounted."), 1);
    // The cooldown counts from the jump frame, one frame before the player was handed back.
    EXPECT_TRUE(controller->CanAutoAttach(Time::time() - jumpTime));
    EXPECT_FALSE(controller->CanAutoAttach(std::nextafter(Time::time() - jumpTime, 100.0f)));
}

TEST_F(RopeControllerTest, AJumpWhileHoldingBackPushesBackAlongTheRope) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    controller->exitForceDefault = {7, 1, 3};
    mountAt(rope);
    Input::setAxis("Horizontal", -1);
    Input::tapButton("Jump");
    frames(2);
    // The z of exitForceDefault acts along the rope and takes the sign of the held direction,
    // giving -3. Its y pushes upwards, and the x of 7 has no effect.
    expectNear(body->velocity(), {-3, 1, 0});
}

TEST_F(RopeControllerTest, ForceExitLeavesWithoutPushAndDoesNothingOffTheRopeOrDuringTheSnap) {
    SplineRope& rope = makeRope();
    makePlayer({5, 1, 0});
    controller->enableDebugLogs = true;
    frames();
    controller->ForceExitRope();
    EXPECT_FALSE(controller->isBusy());

    mountAt(rope, 0.125f);
    // The request is dropped during the snap and not kept for later: four frames on, the player is
    // riding.
    controller->ForceExitRope();
    frames(4);
    ASSERT_TRUE(controller->isOnRope());

    controller->ForceExitRope();
    frames();
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(log.count("[RopeController] Dismounted."), 1);
}

TEST_F(RopeControllerTest, ForceExitRopeIsASceneBindableOperation) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    // The operation is found by its name, and the ride must end within the call.
    EXPECT_TRUE(controller->callOperation("ForceExitRope"));
    EXPECT_FALSE(controller->isOnRope());
}

TEST_F(RopeControllerTest, ARopeDestroyedDuringTheRideStopsTheRideAndTheJump) {
    SplineRope& rope = makeRope();
    makePlayer({5, 0, 0});
    mountAt(rope);
    Input::setAxis("Horizontal", 1);
    frames(3);
    const Vector3 held = position();
    engine.destroy(rope.gameObject());
    Input::tapButton("Jump");
    frames(3);
    EXPECT_TRUE(controller->isOnRope());
    // The player stays exactly where the last ridden frame left it, even though the stick is still
    // held.
    EXPECT_EQ(position(), held);
    controller->ForceExitRope();
    frames();
    EXPECT_FALSE(controller->isBusy());
    EXPECT_TRUE(mover->enabled());
}

}  // namespace
