/*
 * Exercises a grapple request from key press or direct call through target lock, turn and fire or
 * cancel, plus the hover scan and the choice of approach variant. The request tests share one
 * scene, and listeners append each hook's name to a trace, so that a test can compare the order of
 * events as well as their number. Time moves only through explicit frame steps, which makes the
 * expected step counts depend on the frame length. The variant tests skip the scene and call the
 * classifier through a probe with bare target points.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GrappleFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// The step counts below follow from this value. A hover period of 0.03 s is over after two frames
// (0.033 s), and a turn of 0.12 s takes 7.2 frames, so its eighth step is the first to reach the
// end. Another frame length means recounting them.
constexpr float kFrame = 1.0f / 60.0f;

/// Camera 10 units up looking along +z at a ledge 20 ahead; the root stands on the ground at the origin.
class GrappleRequestTest : public GrappleFixture {
protected:
    // Hook names in the order they fired. Tests clear it when the setup itself has fired hooks.
    std::vector<std::string> trace;
    // Several tests destroy this object to see whether a later scan notices, so the pointer must
    // not be followed after that.
    BoxCollider* ledge = nullptr;
    // Stays null unless a test calls addAnimator; without an animator the request raises the fired
    // hook itself.
    Animator* anim = nullptr;

    // The ledge and the listeners come before the closing step, because that first frame already
    // runs a hover scan. Each test therefore starts with the ledge hovered and part of the refresh
    // period used up.
    void SetUp() override {
        GrappleFixture::SetUp();
        camera->transform().setPosition({0, 10, 0});
        ledge = &box({0, 10, 20});
        grapple->OnGrappleStart.addListener([this] { trace.push_back("start"); });
        grapple->OnGrappleFail.addListener([this] { trace.push_back("fail"); });
        grapple->OnGrappleFired.addListener([this] { trace.push_back("fired"); });
        grapple->OnGrappleAttached.addListener([this] { trace.push_back("attached"); });
        grapple->OnGrappleStop.addListener([this] { trace.push_back("stop"); });
        step(1, kFrame);
    }

    // Settles after the assignment so that the new component is ready before a request writes to
    // it.
    Animator& addAnimator() {
        anim = &player->addComponent<Animator>();
        grapple->animator = anim;
        settle();
        return *anim;
    }
    // Leaves the ledge 90 degrees to the side, beyond the 65 degrees up to which a target counts
    // as ahead.
    void faceRight() { player->transform().setRotation(Quaternion::euler(0, 90, 0)); }
    int count(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }
};

TEST_F(GrappleRequestTest, DefaultMaskFindsNothingAndKeyGReportsIt) {
    grapple->grappleMask = LayerMask();
    Input::tapKey("G");
    // Two frames, so that the hover scan also runs again with the empty mask. The single fail in
    // the trace shows that the tap counts once and that an unsuccessful hover scan raises no hook.
    step(2, kFrame);
    EXPECT_TRUE(log.contains("[GrappleAuto] No valid grapple target found (Check layers/mask/distance/height)."));
    EXPECT_EQ(trace, (std::vector<std::string>{"fail"}));
    EXPECT_FALSE(grapple->HoverCollider().isSet());
}

TEST_F(GrappleRequestTest, HoverScanRunsOnceEveryRefreshPeriod) {
    EXPECT_TRUE(grapple->HoverCollider() == Ref<Collider>(ledge)) << "the first frame scans";
    engine.destroy(ledge->gameObject());
    // One frame brings the time since the scan to 0.017 s, so the old point must remain although
    // its object is gone. The next frame makes it 0.033 s and the scan clears it.
    step(1, kFrame);
    EXPECT_FALSE(grapple->HoverPoint() == Vector3::zero()) << "0.03 s have not passed";
    step(1, kFrame);
    EXPECT_TRUE(grapple->HoverPoint() == Vector3::zero());
    EXPECT_FALSE(grapple->HoverCollider().isSet());
}

TEST_F(GrappleRequestTest, HoverScanWithoutPeriodRunsEveryFrame) {
    grapple->hoverRefresh = 0;
    step(1, kFrame);
    engine.destroy(ledge->gameObject());
    step(1, kFrame);
    EXPECT_FALSE(grapple->HoverCollider().isSet());
}

TEST_F(GrappleRequestTest, NoHoverScanWhileTimeStands) {
    // Five frames would be enough for a new scan at normal speed. The time scale is set through a
    // static call, so the test puts it back at the end.
    Time::setTimeScale(0);
    engine.destroy(ledge->gameObject());
    step(5, kFrame);
    EXPECT_TRUE(grapple->HoverCollider().isSet());
    Time::setTimeScale(1);
}

TEST_F(GrappleRequestTest, HoverBelowTheLeastScoreIsCleared) {
    // The ledge scores 0.84, as the request log shows, so a limit of 0.99 rejects it at the next
    // scan, two frames on.
    grapple->hoverMinScore = 0.99f;
    step(2, kFrame);
    EXPECT_FALSE(grapple->HoverCollider().isSet());
    EXPECT_TRUE(grapple->HoverPoint() == Vector3::zero());
}

TEST_F(GrappleRequestTest, RequestLocksWritesTheVariantAndLogs) {
    Animator& a = addAnimator();
    grapple->TryGrapple();
    EXPECT_TRUE(grapple->CurrentCollider() == Ref<Collider>(ledge));
    // The near face of the ledge, half a unit before its centre at z = 20, and not the centre
    // itself.
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3(0, 10, 19.5f));
    EXPECT_EQ(a.getInteger("GrappleVariant"), 1);
    EXPECT_TRUE(log.contains("[GrappleAuto] Grapple requested. Target at (0.00, 10.00, 19.50) (score 0.84), variant 1. "
                             "Animator assigned: True"));
    // No fired entry yet: the timed turn is still pending, even though the root already faces the
    // ledge.
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
}

TEST_F(GrappleRequestTest, MissingSetupWarnsCameraFirstAndFails) {
    // Both references are missing, yet only the camera warning may appear. The second call, with
    // the camera back, gets as far as the root check.
    grapple->aimCamera = nullptr;
    grapple->playerRoot = nullptr;
    grapple->TryGrapple();
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"[GrappleAuto] No aimCamera assigned."}));
    grapple->aimCamera = camera;
    grapple->TryGrapple();
    EXPECT_TRUE(log.contains("[GrappleAuto] No playerRoot assigned."));
    EXPECT_EQ(count("fail"), 2);
}

TEST_F(GrappleRequestTest, QuietLogsStillFireTheHooks) {
    grapple->debugLogs = false;
    // With the timed turn off the fire happens inside the call, so the whole sequence fits into
    // this test without stepping.
    grapple->rotateBeforeFire = false;
    grapple->aimCamera = nullptr;
    grapple->TryGrapple();
    grapple->aimCamera = camera;
    grapple->TryGrapple();
    grapple->CancelGrapple();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"fail", "fired", "start", "stop"}));
}

TEST_F(GrappleRequestTest, MainCameraStandsInForAMissingAimCamera) {
    auto& other = make("Other");
    // The aimCamera of this second component is left unassigned, and after settling it must hold
    // the fixture's camera.
    auto& g = other.addComponent<GrappleAuto>();
    settle();
    EXPECT_TRUE(g.aimCamera == Ref<Camera>(camera));
}

struct VariantCase {
    const char* name;
    Vector3 target;  // root at the origin facing +z
    int variant;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// Builds on the plain fixture, because classification needs only the root and a point, not a ledge
// or a scan.
class GrappleVariantTest : public GrappleFixture, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(GrappleVariantTest, ApproachVariant) {
    EXPECT_EQ(GrappleAutoProbe::variant(*grapple, GetParam().target), GetParam().variant) << GetParam().name;
}

// The distance is measured on the ground and the height is added separately, so the yaw alone
// decides between ahead and side.
Vector3 atAngle(float yawDeg, float dist, float up) {
    return {std::sin(yawDeg * Mathf::Deg2Rad) * dist, up, std::cos(yawDeg * Mathf::Deg2Rad) * dist};
}
// A point 10 units from the origin, straight ahead; 25 degrees gives about (0, 4.23, 9.06).
Vector3 atElevation(float deg) { return {0, std::sin(deg * Mathf::Deg2Rad) * 10, std::cos(deg * Mathf::Deg2Rad) * 10}; }

// The pairs bracket each limit. Ahead means up to 65 degrees of yaw: elevation above 25 gives 1,
// below -10 gives 3, and both limits themselves give 2. To the side, a ground distance under 3
// gives 5, otherwise 4. The point (2, 5, 0) is 5.4 units away in space but 2 on the ground, hence
// 5. Straight above has no yaw and goes by elevation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrappleVariantTest,
    ::testing::Values(VariantCase{"ahead and high", {0, 6, 10}, 1}, VariantCase{"ahead, one up", {0, 1, 10}, 2},
                      VariantCase{"level", {0, 0, 10}, 2}, VariantCase{"ahead, two down", {0, -2, 10}, 3},
                      VariantCase{"to the side", {10, 0, 0}, 4}, VariantCase{"close beside and up", {2, 5, 0}, 5},
                      VariantCase{"straight above", {0, 10, 0}, 1}, VariantCase{"64.9 degrees", atAngle(64.9f, 10, 0), 2},
                      VariantCase{"65.1 degrees", atAngle(65.1f, 10, 0), 4},
                      VariantCase{"elevation 25", atElevation(25.0f), 2}, VariantCase{"elevation 25.1", atElevation(25.1f), 1},
                      VariantCase{"elevation 5", atElevation(5.0f), 2}, VariantCase{"elevation -10", atElevation(-10.0f), 2},
                      VariantCase{"elevation -10.1", atElevation(-10.1f), 3},
                      VariantCase{"side at exactly 3", {3, 0, 0}, 4}, VariantCase{"side under 3", {2.99f, 0, 0}, 5},
                      VariantCase{"behind", {0, 0, -10}, 4}));

TEST_F(GrappleFixture, VariantWithoutRootIsTwoAndUsesTheHandPointAsOrigin) {
    auto& hand = make("Hand");
    hand.transform().setPosition({0, 8, 0});
    grapple->ropeStartTransform = &hand.transform();
    // From the hand the rise is 2 over 10 units, about 11 degrees, hence 2. Measured from the root
    // it would be 45 degrees and give 1.
    EXPECT_EQ(GrappleAutoProbe::variant(*grapple, {0, 10, 10}), 2) << "elevation from the hand about 11 degrees";
    grapple->playerRoot = nullptr;
    // With a root this point to the side would give 4; without one there is no facing to compare
    // with.
    EXPECT_EQ(GrappleAutoProbe::variant(*grapple, {10, 0, 0}), 2);
}

// The request makes the first turn step itself, and seven more frames complete the eighth, which
// passes 0.12 s. The fire follows one frame later. The variant changes from 4 to 1 because the
// turned root has the ledge ahead at about 27 degrees (10 up over 19.5), above the limit of 25.
TEST_F(GrappleRequestTest, TimedTurnStepsEightFramesAndFiresInTheNinth) {
    Animator& a = addAnimator();
    faceRight();
    grapple->TryGrapple();  // the request's frame: the first step turns already
    EXPECT_EQ(a.getInteger("GrappleVariant"), 4) << "classified with the facing before the turn";
    EXPECT_TRUE(log.contains("[GrappleAuto] Grapple requested. Target at (0.00, 10.00, 19.50) (score 0.84), variant 4. "
                             "Animator assigned: True"));
    const Quaternion goal = Quaternion::lookRotation(Vector3::forward());
    step(4, kFrame);
    // t = 5/60 of 0.12: smooth step k = 0.776 of the 90-degree turn.
    EXPECT_NEAR(Quaternion::angle(player->transform().rotation(), goal), 90.0f * (1 - 0.7764f), 0.3f);
    step(3, kFrame);
    EXPECT_FALSE(a.getTriggerSet("FireGrapple"));
    EXPECT_TRUE(GrappleAutoProbe::preRotating(*grapple));
    step(1, kFrame);
    EXPECT_TRUE(a.getTriggerSet("FireGrapple"));
    EXPECT_TRUE(player->transform().rotation() == goal);
    EXPECT_EQ(a.getInteger("GrappleVariant"), 1) << "written again with the facing after the turn";
    EXPECT_FALSE(GrappleAutoProbe::preRotating(*grapple));
}

TEST_F(GrappleRequestTest, InstantTurnFiresInsideTheRequest) {
    for (int mode = 0; mode < 2; ++mode) {
        // Drops the lock of the previous pass. The trace is cleared afterwards so that a stop from
        // this cancel is not counted.
        grapple->CancelGrapple();
        trace.clear();
        faceRight();
        grapple->rotateBeforeFire = mode == 1;
        // A negative duration must act like no timed turn at all: the root snaps to the goal and
        // fires at once.
        grapple->rotateBeforeFireDuration = mode == 1 ? -1.0f : 0.12f;
        grapple->TryGrapple();
        EXPECT_TRUE(player->transform().rotation() == Quaternion::lookRotation(Vector3::forward())) << mode;
        // Without an animator the fire event comes before the request's own hook.
        EXPECT_EQ(trace, (std::vector<std::string>{"fired", "start"})) << mode;
    }
}

TEST_F(GrappleRequestTest, TargetStraightAboveFiresWithoutTurning) {
    camera->transform().setPosition({0, 1, 0});
    camera->transform().setRotation(Quaternion::euler(-90, 0, 0));
    box({0, 12, 0}, {2, 1, 2});
    settle();
    // The root faces away from the default heading, so a turn to some fallback direction would
    // show up.
    faceRight();
    const Quaternion before = player->transform().rotation();
    grapple->TryGrapple();
    // Without a found target the checks below would say nothing, so the test ends here in that
    // case.
    ASSERT_EQ(count("start"), 1);
    EXPECT_EQ(count("fired"), 1);
    EXPECT_TRUE(player->transform().rotation() == before);
}

TEST_F(GrappleRequestTest, TurnRequestedFromTheFireOfAnUnturnedRequestCanStillBeCancelled) {
    camera->transform().setPosition({0, 1, 0});
    camera->transform().setRotation(Quaternion::euler(-90, 0, 0));
    box({0, 12, 0}, {2, 1, 2});
    settle();
    bool again = false;
    grapple->OnGrappleFired.addListener([&] {
        // The second request may fire as well, and without this guard it would start a third.
        if (again) return;
        again = true;
        player->transform().setPosition({5, 0, 0});  // the point is no longer straight above: this one turns
        // Runs inside the first request, which carries on after the listener returns. That rest
        // must leave the new turn's state alone, or the cancel below would have nothing to stop.
        grapple->TryGrapple();
    });
    grapple->TryGrapple();  // straight above: fires in the turn's first step
    ASSERT_EQ(count("fired"), 1);
    ASSERT_TRUE(GrappleAutoProbe::preRotating(*grapple));
    grapple->CancelGrapple();
    step(20, kFrame);
    EXPECT_EQ(count("fired"), 1) << "the cancel reached the second turn";
}

TEST_F(GrappleRequestTest, FixedRootStillWaitsForTheTurn) {
    // Only the rotation is switched off; the fire keeps the timing of a real turn.
    grapple->rotatePlayerRoot = false;
    faceRight();
    const Quaternion before = player->transform().rotation();
    grapple->TryGrapple();
    step(7, kFrame);
    EXPECT_EQ(count("fired"), 0);
    step(1, kFrame);
    EXPECT_EQ(count("fired"), 1);
    EXPECT_TRUE(player->transform().rotation() == before);
}

TEST_F(GrappleRequestTest, RootLostMidTurnWarnsOnceAndTheFireStillComes) {
    // A separate root lets the test destroy it while the player object lives on.
    auto& root = make("Root");
    root.transform().setRotation(Quaternion::euler(0, 90, 0));
    grapple->playerRoot = &root.transform();
    grapple->TryGrapple();
    step(2, kFrame);
    engine.destroy(root);
    step(10, kFrame);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"GrappleAuto: 'playerRoot' is not set; the turn rotates nothing."}));
    EXPECT_EQ(count("fired"), 1);
}

TEST_F(GrappleRequestTest, SecondRequestRestartsTheTurnAndOnlyOneFireFollows) {
    faceRight();
    grapple->TryGrapple();
    step(3, kFrame);
    grapple->TryGrapple();
    // Ten frames after the first request but seven after the second: a surviving first turn would
    // have fired by now.
    step(7, kFrame);
    EXPECT_EQ(count("fired"), 0);
    step(1, kFrame);
    EXPECT_EQ(count("fired"), 1);
    step(10, kFrame);
    EXPECT_EQ(count("fired"), 1);
}

TEST_F(GrappleRequestTest, KeysGAndVInOneFrameRequestThenCancel) {
    faceRight();
    Input::tapKey("G");
    Input::tapKey("V");
    // Both keys are handled in the same frame, the request before the cancel, so nothing stays
    // locked and no later frame fires.
    step(1, kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "stop"}));
    EXPECT_TRUE(log.contains("[GrappleAuto] CancelGrapple called."));
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3::zero());
    step(20, kFrame);
    EXPECT_EQ(count("fired"), 0);
}

TEST_F(GrappleRequestTest, CancelDuringTheTurnMeansNoFire) {
    Animator& a = addAnimator();
    faceRight();
    grapple->TryGrapple();
    step(3, kFrame);
    grapple->CancelGrapple();
    EXPECT_FALSE(GrappleAutoProbe::preRotating(*grapple));
    const Quaternion stopped = player->transform().rotation();
    step(20, kFrame);
    EXPECT_FALSE(a.getTriggerSet("FireGrapple"));
    EXPECT_TRUE(a.getTriggerSet("GrappleCancel"));
    // The root stays where the cancel caught it, neither finishing the turn nor going back.
    EXPECT_TRUE(player->transform().rotation() == stopped);
}

TEST_F(GrappleRequestTest, RequestDuringThePullIsIgnored) {
    // Enters the pull directly, without a request. The trace and log are cleared next so that only
    // the ignored call is judged.
    grapple->NotifyProjectileAttached({0, 0, 100}, nullptr);
    ASSERT_TRUE(grapple->IsGrappling());
    trace.clear();
    log.clear();
    grapple->TryGrapple();
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"[GrappleAuto] TryGrapple ignored: already grappling."}));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(grapple->CurrentTarget() == Vector3(0, 0, 100));
}

}  // namespace
