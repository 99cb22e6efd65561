/*
 * Checks how a RotateToLayerTarget turns its object about the vertical axis towards a target,
 * which is either set directly or found by layer. A turn takes its first step inside RotateNow and
 * goes on once a frame until it reaches the goal or ends early. The fixture names one layer and
 * runs one frame so that this first step already sees a frame time of 1/30 s. Tests read the
 * heading in degrees: 90 for a target at +x, 180 at -z and 270 at -x.
 */
#include <gtest/gtest.h>

#include "ExtraScript/RotateToLayerTarget.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr float kThirtieth = 1.0f / 30.0f;
constexpr int kPlayerLayer = 9;

class RotateToLayerTargetTest : public EngineFixture {
protected:
    RotateToLayerTargetTest() {
        LayerMask::resetLayerNames();
        LayerMask::setLayerName(kPlayerLayer, "Player");
        turner = &make("speaker").addComponent<RotateToLayerTarget>();
        step(1, kThirtieth);
    }
    // Layer names are shared by the whole process, so a name left behind would reach tests that
    // run later.
    ~RotateToLayerTargetTest() override { LayerMask::resetLayerNames(); }
    Transform& on(int layer, Vector3 at, const std::string& name = "player") {
        auto& go = make(name);
        go.setLayer(layer);
        go.transform().setPosition(at);
        return go.transform();
    }
    float heading() const { return turner->transform().eulerAngles().y; }
    RotateToLayerTarget* turner;
};
}  // namespace

TEST_F(RotateToLayerTargetTest, NinetyDegreesTakesSevenStepsOfTwelveAndOneOfSix) {
    turner->target = &on(0, {5, 0, 0});
    turner->RotateNow();
    std::vector<float> headings{heading()};
    for (int i = 0; i < 8; ++i) {
        step(1, kThirtieth);
        headings.push_back(heading());
    }
    // At 360 degrees a second a step of 1/30 s turns 12 degrees. Index 0 is the step taken inside
    // RotateNow, index 6 reads 84, and the eighth step covers only the last 6 degrees.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(headings[static_cast<std::size_t>(i)], 12.0f * static_cast<float>(i + 1), 1e-3f);
    EXPECT_NEAR(headings[7], 90.0f, 1e-3f);
    // Turned away by hand after the goal; a turn still running would pull the heading back towards
    // 90.
    turner->transform().setRotation(Quaternion::identity());
    step(2, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "the routine ended on the goal";
}

TEST_F(RotateToLayerTargetTest, DirectTargetWinsAndTheLayerIsTheFallback) {
    on(kPlayerLayer, {0, 0, -5});
    auto& direct = on(0, {5, 0, 0}, "direct");
    turner->target = &direct;
    turner->RotateNow();
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 90.0f, 1e-3f);
    engine.destroy(direct.gameObject());
    // The target field still points at the destroyed object, which counts as unset, so the search
    // falls back to the layer.
    turner->RotateNow();
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 180.0f, 1e-3f);
}

TEST_F(RotateToLayerTargetTest, LayerSearchSkipsInactiveObjects) {
    on(kPlayerLayer, {5, 0, 0}, "asleep").gameObject().setActive(false);
    on(kPlayerLayer, {-5, 0, 0}, "awake");
    turner->RotateNow();
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 270.0f, 1e-3f);
}

TEST_F(RotateToLayerTargetTest, NoTargetWarnsAndARunningTurnGoesOn) {
    turner->target = &on(0, {5, 0, 0});
    turner->RotateNow();
    turner->target = nullptr;
    turner->targetLayerName = "Nowhere";
    turner->RotateNow();
    turner->targetLayerName = "Player";
    // This time the layer has a name but no object is on it, which gives the same warning as the
    // unknown name. The running turn keeps the target it started with.
    turner->RotateNow();
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"No target found to rotate towards.",
                                                        "No target found to rotate towards."}));
    step(30, kThirtieth);
    EXPECT_NEAR(heading(), 90.0f, 1e-3f);
}

// Only the heading is limited by the rate; pitch and roll drop to zero in the first step.
TEST_F(RotateToLayerTargetTest, TiltedObjectStandsUprightOnTheFirstStep) {
    turner->transform().setRotation(Quaternion::euler(30, 0, 10));
    turner->target = &on(0, {5, 0, 0});
    turner->RotateNow();
    Vector3 e = turner->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-4f);
    EXPECT_NEAR(e.z, 0.0f, 1e-4f);
}

TEST_F(RotateToLayerTargetTest, TargetOverheadEndsAtOnceAndALostTargetEndsSilently) {
    // Seen from above, the target is only 0.01 away, too close to give a direction, so the turn
    // ends without moving. Placing it at x = 5 afterwards must not revive the turn.
    auto& above = on(0, {0.01f, 3, 0});
    turner->target = &above;
    turner->RotateNow();
    above.setPosition({5, 0, 0});
    step(5, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
    turner->RotateNow();
    step(1, kThirtieth);
    engine.destroy(above.gameObject());
    step(10, kThirtieth);
    // One step inside RotateNow and one frame make 24 degrees; the heading stays there once the
    // target is gone.
    EXPECT_NEAR(heading(), 24.0f, 1e-3f);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(RotateToLayerTargetTest, RotateNowTwiceKeepsOneTurn) {
    turner->target = &on(0, {5, 0, 0});
    turner->RotateNow();
    turner->RotateNow();
    step(1, kThirtieth);
    // Each call takes its own first step of 12 degrees, and the one remaining turn adds 12 in the
    // frame.
    EXPECT_NEAR(heading(), 36.0f, 1e-3f) << "two routines would have turned 48";
}

TEST_F(RotateToLayerTargetTest, RateZeroNeverTurnsAndScaledTimeHoldsTheTurn) {
    turner->target = &on(0, {5, 0, 0});
    turner->rotationSpeed = 0;
    turner->RotateNow();
    step(10, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
    turner->rotationSpeed = 360;
    Time::setTimeScale(0);
    // Brings the frame time to zero before RotateNow, whose immediate step would otherwise still
    // use 1/30 s and turn 12 degrees.
    step(1, kThirtieth);
    turner->RotateNow();
    step(10, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f);
    Time::setTimeScale(1);
    step(1, kThirtieth);
    EXPECT_NEAR(heading(), 12.0f, 1e-3f);
}

TEST_F(RotateToLayerTargetTest, PlayerEnteringTheTriggerStartsTheTurnOnlyWhenAsked) {
    auto& zone = turner->gameObject().addComponent<SphereCollider>();
    zone.radius = 2;
    zone.setTrigger(true);
    auto& player = make("player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    player.transform().setPosition({10, 0, 0});
    player.addComponent<SphereCollider>().radius = 0.5f;
    player.addComponent<Rigidbody>().setKinematic(true);
    step(1, kThirtieth);
    player.transform().setPosition({1, 0, 0});
    step(10, kThirtieth);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "useTrigger is off";
    turner->useTrigger = true;
    // The player has to leave the zone first, since the turn is started by entering it and not by
    // staying inside.
    player.transform().setPosition({10, 0, 0});
    step(2, kThirtieth);
    player.transform().setPosition({1, 0, 0});
    step(1, kThirtieth);
    EXPECT_GT(heading(), 0.0f);
    step(20, kThirtieth);
    EXPECT_NEAR(heading(), 90.0f, 1e-3f);
}
