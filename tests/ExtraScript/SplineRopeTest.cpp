/*
 * Checks a rope that builds a curve through its control transforms, draws it as a line, and mounts
 * a player who enters its trigger. The curve is sampled into a table for position, length and
 * distance queries, while the drawn points are counted separately from the list of entries, so the
 * two can differ when entries are empty or sample counts are extreme. Both are rebuilt as frames
 * run, which is why tests set the rope up first, step, and then query. Most entry tests call the
 * trigger handlers directly to control speed and timing; the last one goes through physics.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "ExtraScript/RopeController.h"
#include "ExtraScript/SplineRope.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "support/EngineFixture.h"

using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

class SplineRopeTest : public EngineFixture {
protected:
    // Both pointers refer to the rope made last by makeRope.
    platform::GameObject* ropeObject = nullptr;
    platform::LineRenderer* line = nullptr;

    // A rope with a box collider and a line renderer; an empty optional point makes an empty entry.
    SplineRope& makeRope(const std::vector<std::optional<Vector3>>& points, bool withArray = true) {
        ropeObject = &make("Rope");
        ropeObject->addComponent<platform::BoxCollider>();
        line = &ropeObject->addComponent<platform::LineRenderer>();
        auto& rope = ropeObject->addComponent<SplineRope>();
        rope.lineRenderer = line;
        // Without the array the optional list stays unset, which differs from a list with no
        // entries.
        if (withArray) {
            std::vector<Ref<Transform>> entries;
            for (const auto& p : points) {
                if (!p) {
                    entries.emplace_back();
                    continue;
                }
                // The points are children of the rope, but their positions are set in world space.
                auto& cp = make("Point", &ropeObject->transform());
                cp.transform().setPosition(*p);
                entries.emplace_back(cp.transform());
            }
            rope.controlPointTransforms = std::move(entries);
        }
        return rope;
    }

    // A player object whose collider is tagged "Player", with a controller and a rigid body without gravity.
    platform::GameObject& makePlayer(const Vector3& at, bool withController = true) {
        auto& p = make("Player");
        p.setTag("Player");
        p.transform().setPosition(at);
        p.addComponent<platform::CapsuleCollider>();
        auto& body = p.addComponent<platform::Rigidbody>();
        // Without gravity the player stays where the test put it while frames run.
        body.setUseGravity(false);
        if (withController) p.addComponent<RopeController>();
        return p;
    }
};

// A and B are 4 apart on a straight line, which gives the tests easy lengths and midpoints.
const Vector3 A{0, 2, 0}, B{4, 2, 0}, C{8, 3, 1}, D{12, 2, 0};

TEST_F(SplineRopeTest, WithoutControlPointsTheCurveIsEmptyAndTheLineGetsPointsAtTheOrigin) {
    SplineRope& rope = makeRope({}, /*withArray=*/false);
    rope.samplesPerSegment = 10;
    step();
    // No entries still count as one segment: 10 steps plus the end point make 11.
    ASSERT_EQ(line->positionCount(), 11);
    for (const Vector3& p : line->positions()) EXPECT_EQ(p, Vector3::zero());
    EXPECT_EQ(rope.GetPointAtT(0.5f), Vector3::zero());
    EXPECT_EQ(rope.GetTangentAtT(0.5f), Vector3::forward());
    EXPECT_EQ(rope.GetTotalLength(), 0.0f);
    EXPECT_EQ(rope.GetTAtDistance(3.0f), 0.0f);
    EXPECT_EQ(rope.GetClosestT({1, 2, 3}), 0.0f);
}

struct DrawnCase {
    const char* name;
    std::vector<std::optional<Vector3>> points;
    // The setting under test, deliberately including values outside the usable range.
    int samplesPerSegment;
    bool loop;
    // The expected table setting, kept between 6 and 200: 3, 0 and -5 become 6, and 100000 becomes
    // 200.
    int splineSamplesPerSegment;
    // Expected points are segments times samples plus one. Segments are entries minus one, or all
    // entries in a loop, and at least one. Low settings are not raised to 6 as for the table, but
    // at least two steps are drawn: four entries at 3 samples give 3 x 3 + 1 = 10, while two
    // entries at 0 give 2 + 1 = 3.
    int drawnPoints;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const DrawnCase& c, std::ostream* os) { *os << c.name; }

// Takes the rope helpers from the fixture and runs the test body once for each case in the list.
class SplineRopeDrawnCount : public SplineRopeTest, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(SplineRopeDrawnCount, CountsEveryEntryAndTheOwnSampleSetting) {
    const DrawnCase& c = GetParam();
    SplineRope& rope = makeRope(c.points);
    rope.samplesPerSegment = c.samplesPerSegment;
    rope.loop = c.loop;
    step();
    EXPECT_EQ(rope.spline.samplesPerSegment, c.splineSamplesPerSegment);
    EXPECT_EQ(static_cast<int>(rope.drawnPoints().size()), c.drawnPoints);
    EXPECT_EQ(line->positionCount(), c.drawnPoints);
    EXPECT_EQ(line->positions(), rope.drawnPoints());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplineRopeDrawnCount,
    ::testing::Values(DrawnCase{"FourPoints", {A, B, C, D}, 40, false, 40, 121},
                      DrawnCase{"EmptyEntryCounts", {A, std::nullopt, B}, 40, false, 40, 81},
                      DrawnCase{"LowSamples", {A, B, C, D}, 3, false, 6, 10},
                      DrawnCase{"ZeroSamples", {A, B}, 0, false, 6, 3},
                      DrawnCase{"NegativeSamples", {A, B, C}, -5, false, 6, 3},
                      DrawnCase{"TooManySamples", {A, B}, 100000, false, 200, 201},
                      DrawnCase{"LoopOfThree", {A, B, C}, 40, true, 40, 121},
                      DrawnCase{"OneEntry", {A}, 40, false, 40, 41}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SplineRopeTest, AnEmptyEntryIsSkippedByTheCurve) {
    SplineRope& rope = makeRope({A, std::nullopt, B});
    step();
    // The curve runs straight from A to B, so its length is 4 and its middle is (2, 2, 0); the
    // empty entry adds to the drawn count but not to the shape.
    EXPECT_FLOAT_EQ(rope.GetTotalLength(), 4.0f);
    EXPECT_EQ(rope.GetPointAtT(0.5f), (A + B) * 0.5f);
    EXPECT_EQ(rope.drawnPoints().back(), B);
}

TEST_F(SplineRopeTest, DrawnPointsAreTheTableSamplesWhenEveryEntryIsSet) {
    SplineRope& rope = makeRope({A, B, C, D});
    step();
    const auto& drawn = rope.drawnPoints();
    // Three segments of 40 steps plus the end point. Drawing and table use the same sample count
    // here, so the points can be compared exactly.
    ASSERT_EQ(drawn.size(), 121u);
    EXPECT_EQ(drawn.front(), A);
    EXPECT_EQ(drawn.back(), D);
    // Samples at 1/3 and 2/3 of t are the middle control points.
    EXPECT_EQ(drawn[40], B);
    EXPECT_EQ(drawn[80], C);
}

TEST_F(SplineRopeTest, LowSampleCountsDrawOnTheTablePolyline) {
    SplineRope& rope = makeRope({A, B, C, D});
    // The table raises this to 6 per segment while drawing keeps 3, so the two no longer share a
    // sample count.
    rope.samplesPerSegment = 3;
    step();
    // 9 drawn steps over 18 table steps: every drawn point is an even table sample.
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(rope.drawnPoints()[static_cast<std::size_t>(i)], rope.GetPointAtT(static_cast<float>(2 * i) / 18.0f));
}

TEST_F(SplineRopeTest, ALoopEndsWhereItStarts) {
    SplineRope& rope = makeRope({A, B, C});
    rope.loop = true;
    step();
    EXPECT_EQ(rope.drawnPoints().front(), A);
    // The closing segment runs from C back to A, so the last drawn point repeats the first.
    EXPECT_EQ(rope.drawnPoints().back(), A);
}

TEST_F(SplineRopeTest, FollowsMovedAndDestroyedControlTransformsEveryFrame) {
    SplineRope& rope = makeRope({A, B, D});
    step();
    // The outer star opens the Ref to the transform, the inner one the optional list.
    Transform& middle = *(*rope.controlPointTransforms)[1];
    middle.setPosition({4, 5, 0});
    step();
    // Three entries give two segments, so t = 0.5 falls on the middle control point.
    EXPECT_EQ(rope.GetPointAtT(0.5f), Vector3(4, 5, 0));
    engine.destroy(middle.gameObject());
    step();
    // With the middle point gone the curve is the straight line from A to D, whose midpoint is (6,
    // 2, 0).
    EXPECT_EQ(rope.GetPointAtT(0.5f), (A + D) * 0.5f);
    EXPECT_EQ(rope.drawnPoints().size(), 81u);  // the dead entry still counts
}

TEST_F(SplineRopeTest, TheOwnColliderBecomesATriggerAndTheLineGetsWidthsAndADefaultMaterial) {
    SplineRope& rope = makeRope({A, B});
    rope.lineWidth = 0.2f;
    step();
    // The box was added as an ordinary collider; the rope itself makes it a trigger, which entry
    // detection depends on.
    EXPECT_TRUE(ropeObject->getComponent<platform::BoxCollider>()->isTrigger());
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.2f);
    ASSERT_TRUE(line->sharedMaterial);
    ASSERT_TRUE(line->sharedMaterial->shader);
    EXPECT_EQ(line->sharedMaterial->shader->name(), "Sprites/Default");
}

TEST_F(SplineRopeTest, AMaterialSetInTheSceneIsKept) {
    makeRope({A, B});
    auto own = std::make_shared<platform::Material>(platform::Shader::find("Unlit/Color"));
    // Assigned before the first frame, when the default material would otherwise be filled in.
    // Comparing pointers shows that the very same material is kept.
    line->sharedMaterial = own;
    step();
    EXPECT_EQ(line->sharedMaterial, own);
}

TEST_F(SplineRopeTest, ARopeWithoutColliderOrLineRendererStillBuildsItsCurve) {
    auto& go = make("Bare");
    auto& rope = go.addComponent<SplineRope>();
    auto& p0 = make("P0");
    auto& p1 = make("P1");
    p1.transform().setPosition({3, 0, 0});
    // No collider, line renderer or parent link to the rope is needed; the list of transforms is
    // enough for the curve.
    rope.controlPointTransforms = std::vector<Ref<Transform>>{p0.transform(), p1.transform()};
    step();
    EXPECT_FLOAT_EQ(rope.GetTotalLength(), 3.0f);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(SplineRopeTest, GizmosDrawSpheresAtSetEntriesLinksBetweenSetNeighboursAndTheCurve) {
    platform::DebugDraw::setEnabled(true);
    SplineRope& rope = makeRope({A, std::nullopt, B, C});
    rope.samplesPerSegment = 6;
    // The frame builds the drawn points that the gizmo curve is made of.
    step();
    // Drops shapes recorded during the frame, so the counts below come from this one call.
    platform::DebugDraw::clear();
    rope.onDrawGizmos();
    int spheres = 0, lines = 0;
    for (const auto& s : platform::DebugDraw::shapes()) {
        EXPECT_EQ(s.color, rope.gizmoColor);
        if (s.kind == platform::DebugShape::Kind::Sphere) {
            ++spheres;
            EXPECT_FLOAT_EQ(s.radius, 0.05f);
        }
        if (s.kind == platform::DebugShape::Kind::Line) ++lines;
    }
    // One sphere for each set entry. A link needs both neighbours set, so the gap after A leaves
    // B-C as the sole link.
    EXPECT_EQ(spheres, 3);
    EXPECT_EQ(lines, 1 + 18);  // B-C, then 18 drawn segments (6 x 3 entries' segments)
    rope.showGizmos = false;
    platform::DebugDraw::clear();
    rope.onDrawGizmos();
    EXPECT_TRUE(platform::DebugDraw::shapes().empty());
    // The switch is global state, so it is turned off again for the tests that follow.
    platform::DebugDraw::setEnabled(false);
}

// --- auto-mount on entry -------------------------------------------------------------------------------------

TEST_F(SplineRopeTest, APlayerEnteringMountsAndOthersAreIgnored) {
    SplineRope& rope = makeRope({A, B});
    auto& player = makePlayer({1, 2, 0});
    auto& other = make("Crate");
    other.addComponent<RopeController>();
    auto& crateCollider = other.addComponent<platform::CapsuleCollider>();
    step();
    // The crate has a controller and a collider but no "Player" tag, so the tag alone keeps it
    // out.
    rope.onTriggerEnter(crateCollider);
    EXPECT_FALSE(rope.isPlayerInside());
    EXPECT_FALSE(other.getComponent<RopeController>()->isBusy());

    rope.onTriggerEnter(*player.getComponent<platform::CapsuleCollider>());
    EXPECT_TRUE(rope.isPlayerInside());
    EXPECT_EQ(player.getComponent<RopeController>()->rope(), &rope);
}

struct EntryCase {
    const char* name;
    bool autoAttach;
    // A limit of zero or below switches the speed test off; at a positive limit, a speed equal to
    // it still mounts.
    float maxSpeed;
    float speed;
    bool mounts;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class SplineRopeEntry : public SplineRopeTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SplineRopeEntry, MountsOnlyWhenAutoAttachAndSpeedAllow) {
    const EntryCase& c = GetParam();
    SplineRope& rope = makeRope({A, B});
    rope.autoAttachOnEnter = c.autoAttach;
    rope.autoAttachMaxSpeed = c.maxSpeed;
    auto& player = makePlayer({1, 2, 0});
    step();
    // Set after the frame and right before the entry, so no simulation step can change the speed
    // being tested.
    player.getComponent<platform::Rigidbody>()->setVelocity({0, 0, c.speed});
    rope.onTriggerEnter(*player.getComponent<platform::CapsuleCollider>());
    // Presence is recorded in every case, even when the mount is refused.
    EXPECT_TRUE(rope.isPlayerInside());
    EXPECT_EQ(player.getComponent<RopeController>()->isBusy(), c.mounts);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplineRopeEntry,
                         ::testing::Values(EntryCase{"SpeedEqualToMax", true, 2.5f, 2.5f, true},
                                           EntryCase{"FasterThanMax", true, 2.5f, 2.6f, false},
                                           EntryCase{"ZeroMaxIgnoresSpeed", true, 0.0f, 50.0f, true},
                                           EntryCase{"NegativeMaxIgnoresSpeed", true, -1.0f, 50.0f, true},
                                           EntryCase{"AutoAttachOff", false, 2.5f, 0.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SplineRopeTest, APlayerWithoutRigidBodyPassesTheSpeedTestAndOneWithoutControllerIsOnlyRecorded) {
    SplineRope& rope = makeRope({A, B});
    auto& walker = make("Walker");
    walker.setTag("Player");
    auto& walkerCollider = walker.addComponent<platform::CapsuleCollider>();
    auto& walkerController = walker.addComponent<RopeController>();
    auto& ghost = make("Ghost");
    ghost.setTag("Player");
    auto& ghostCollider = ghost.addComponent<platform::CapsuleCollider>();
    step();
    // The ghost has the tag but no controller, so it is recorded as inside with nothing to mount.
    rope.onTriggerEnter(ghostCollider);
    EXPECT_TRUE(rope.isPlayerInside());
    // Without a rigid body there is no speed to compare, so the walker mounts. The ghost's earlier
    // entry does not block it.
    rope.onTriggerEnter(walkerCollider);
    EXPECT_TRUE(walkerController.isBusy());
}

TEST_F(SplineRopeTest, EnteringWithinTheCooldownOfADismountDoesNotMount) {
    SplineRope& rope = makeRope({A, B});
    rope.autoAttachCooldown = 0.6f;
    auto& player = makePlayer({1, 2, 0});
    auto& controller = *player.getComponent<RopeController>();
    // With no snap time the player is on the rope as soon as the entry handler returns, so no
    // frames are needed before the dismount.
    controller.snapDuration = 0.0f;
    step();
    auto& collider = *player.getComponent<platform::CapsuleCollider>();
    rope.onTriggerEnter(collider);
    ASSERT_TRUE(controller.isOnRope());
    controller.ForceExitRope();
    step(2);
    // Leaving and entering again makes a fresh entry, as mounting is attempted on entry. This one
    // falls within the cooldown and is refused; the same pair after the wait succeeds.
    rope.onTriggerExit(collider);
    rope.onTriggerEnter(collider);
    EXPECT_FALSE(controller.isBusy());
    step(30);  // 0.6 s after the dismount
    rope.onTriggerExit(collider);
    rope.onTriggerEnter(collider);
    EXPECT_TRUE(controller.isOnRope());
}

TEST_F(SplineRopeTest, TheFirstPlayerColliderToLeaveClearsPlayerInside) {
    SplineRope& rope = makeRope({A, B});
    rope.autoAttachOnEnter = false;
    auto& p1 = makePlayer({1, 2, 0}, false);
    auto& p2 = makePlayer({2, 2, 0}, false);
    step();
    rope.onTriggerEnter(*p1.getComponent<platform::CapsuleCollider>());
    rope.onTriggerEnter(*p2.getComponent<platform::CapsuleCollider>());
    // The state is a flag and not a count: the second player is still inside, yet the flag clears.
    rope.onTriggerExit(*p1.getComponent<platform::CapsuleCollider>());
    EXPECT_FALSE(rope.isPlayerInside());
}

TEST_F(SplineRopeTest, WalkingIntoTheTriggerVolumeMountsThroughPhysics) {
    SplineRope& rope = makeRope({A, B});
    auto& box = *ropeObject->getComponent<platform::BoxCollider>();
    // The volume spans x from -0.5 to 4.5, y from 1 to 3 and z from -1 to 1, so the player
    // starting at z = -5 is well outside.
    box.center = {2, 2, 0};
    box.size = {5, 2, 2};
    auto& player = makePlayer({2, 2, -5});
    step();
    ASSERT_FALSE(rope.isPlayerInside());
    // Moves the player into the middle of the volume; the following steps let physics report the
    // entry. Its velocity was never set, so the speed limit does not stop the mount.
    player.transform().setPosition({2, 2, 0});
    step(3);
    EXPECT_TRUE(rope.isPlayerInside());
    EXPECT_EQ(player.getComponent<RopeController>()->rope(), &rope);
}

}  // namespace
