/*
 * Drives the grapple scan and its gates against small scenes built by hand, and checks which
 * collider, point and score come back. In most tests the camera looks along +z from the origin, so
 * a box at {0, 0, d} sits on the aim at distance d. The scan tries spheres along the aim first,
 * puts what they touch through the reach, screen and sight checks, and may fall back to a single
 * ray scoring a flat half. Tests often set one sample and a reach of 20, which puts the sphere's
 * centre at exactly z = 20.
 */
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "ExtraScript/Grappling/Grappable.h"
#include "GrappleFixture.h"
#include "platform/core/Vector2.h"
#include "platform/physics/MeshCollider.h"

using namespace platform;

namespace {

// Shares one set of outputs between scans: a second scan in a test overwrites point, col and score
// of the first, so they have to be checked before scanning again.
class GrappleScanTest : public GrappleFixture {
protected:
    Vector3 point;
    Ref<Collider> col;
    // Starts at 0 so that a test expecting -Infinity proves that the failed scan wrote the score.
    float score = 0;

    void SetUp() override {
        GrappleFixture::SetUp();
        // The targets here mostly lie level with the root, and with the height gate on, anything
        // nearer than the flat bypass would be refused before the behaviour under test is reached.
        // The grapple exists only after the base SetUp, so this comes second.
        grapple->requireAbovePlayer = false;
    }
    bool scan() { return find(point, col, score); }
};

struct PlacementCase {
    int samples;
    float along;  // distance of a small box along the aim
    bool found;
};
// Cases print as their settings, not as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.samples << " samples, box at " << c.along; }

class GrappleSpherePlacementTest : public GrappleScanTest, public ::testing::WithParamInterface<PlacementCase> {};

// Eight samples over 4 to 40 stand 36 / 7 = 5.142857 apart: 4, 9.142857, 14.285714 and so on to
// 40. A box of side 0.1 and a radius of 0.1 meet only within about 0.15 along the aim, so 11.7,
// between the second and third sphere, is missed. A single sample goes to the far end, and zero or
// negative counts place no sphere.
TEST_P(GrappleSpherePlacementTest, SpheresRunFromFourUnitsToTheFarEnd) {
    const PlacementCase& pc = GetParam();
    grapple->samples = pc.samples;
    grapple->overlapRadius = 0.1f;
    // The ray would hit the boxes between the spheres too, and the cases expecting nothing would
    // fail.
    grapple->allowSurfaceRaycastFallback = false;
    auto& target = box({0, 0, pc.along}, {0.1f, 0.1f, 0.1f});
    EXPECT_EQ(scan(), pc.found);
    if (pc.found) {
        EXPECT_TRUE(col == Ref<Collider>(target));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, GrappleSpherePlacementTest,
                         ::testing::Values(PlacementCase{8, 4.0f, true}, PlacementCase{8, 9.142857f, true},
                                           PlacementCase{8, 14.285714f, true}, PlacementCase{8, 34.857143f, true},
                                           PlacementCase{8, 40.0f, true}, PlacementCase{8, 11.7f, false},
                                           PlacementCase{1, 40.0f, true}, PlacementCase{1, 4.0f, false},
                                           PlacementCase{0, 40.0f, false}, PlacementCase{-3, 4.0f, false},
                                           PlacementCase{25, 40.0f, true}));

TEST_F(GrappleScanTest, NothingIsFoundWithTheDefaultMask) {
    grapple->grappleMask = LayerMask();
    box({0, 0, 20}, {4, 4, 4});
    EXPECT_FALSE(scan());
    // A scan that finds nothing still resets its outputs: zero point, unset collider, score of
    // minus infinity.
    EXPECT_TRUE(point == Vector3::zero());
    EXPECT_FALSE(col.isSet());
    EXPECT_EQ(score, -Mathf::Infinity);
}

TEST_F(GrappleScanTest, MissingCameraOrRootFindsNothing) {
    box({0, 0, 20}, {4, 4, 4});
    settle();  // the creation step would put the main camera back
    grapple->aimCamera = nullptr;
    EXPECT_FALSE(scan());
    EXPECT_EQ(score, -Mathf::Infinity);
    // The camera goes back before the root is cleared, so the second failure is down to the root
    // alone.
    grapple->aimCamera = camera;
    grapple->playerRoot = nullptr;
    EXPECT_FALSE(scan());
}

struct GateCase {
    const char* name;
    Vector3 point;  // relative to the root at the origin
    bool limitHorizontal;
    bool worldMinY;
    bool passes;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

// Takes the plain fixture, not GrappleScanTest, because that one switches off the height gate
// these cases measure.
class GrappleGateTest : public GrappleFixture, public ::testing::WithParamInterface<GateCase> {};

// A point passes when it is at least 2 above the root, or at least 8 away horizontally, which also
// lets it skip the world floor: {0, 3, 9} passes under a floor of 5, {0, 3, 1} does not. The
// horizontal limit is not skipped: 31 away fails although it is past 8, while exactly 30 passes.
TEST_P(GrappleGateTest, HeightAndHorizontalGates) {
    const GateCase& gc = GetParam();
    grapple->limitHorizontalDistance = gc.limitHorizontal;
    grapple->useWorldMinY = gc.worldMinY;
    grapple->minWorldY = 5.0f;
    EXPECT_EQ(GrappleAutoProbe::gates(*grapple, gc.point), gc.passes) << gc.name;
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, GrappleGateTest,
    ::testing::Values(GateCase{"one up, five away", {0, 1, 5}, false, false, false},
                      GateCase{"one up, eight away: flat bypass", {0, 1, 8}, false, false, true},
                      GateCase{"just under the bypass", {0, 1, 7.99f}, false, false, false},
                      GateCase{"exactly two up", {3, 2, 0}, false, false, true},
                      GateCase{"below the player, far", {0, -10, 20}, false, false, true},
                      GateCase{"high, 31 away, limited", {31, 10, 0}, true, false, false},
                      GateCase{"high, 30 away, limited", {30, 10, 0}, true, false, true},
                      GateCase{"above the player, under the world floor", {0, 3, 1}, false, true, false},
                      GateCase{"at the world floor", {0, 5, 1}, false, true, true},
                      GateCase{"under the world floor, across a gap", {0, 3, 9}, false, true, true}));

// With the root at y = -3, a point at -1 is exactly 2 up and passes; -1.5 is 1.5 up and only 1
// away, so neither height nor the flat bypass helps it.
TEST_F(GrappleScanTest, GatesMeasureFromTheRootsPosition) {
    player->transform().setPosition({0, -3, 0});
    grapple->requireAbovePlayer = true;
    EXPECT_TRUE(GrappleAutoProbe::gates(*grapple, {0, -1, 1}));
    EXPECT_FALSE(GrappleAutoProbe::gates(*grapple, {0, -1.5f, 1}));
}

struct BiasCase {
    float bias;
    float score;
};
// Cases print as their settings, not as raw bytes.
void PrintTo(const BiasCase& c, std::ostream* os) { *os << "bias " << c.bias; }

class GrappleScoreTest : public GrappleScanTest, public ::testing::WithParamInterface<BiasCase> {};

// The score runs from n to m by the bias: 0.5 + 0.7 * (1 - 0.5) = 0.85. Biases outside 0 to 1 act
// as the nearer end, so 2 scores 1 and -1 scores 0.5.
TEST_P(GrappleScoreTest, ScoreBlendsNearnessAndCentredness) {
    // Centred candidate (m = 1) 10 units from the root of a 20-unit reach (n = 0.5).
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    player->transform().setPosition({0, 0, 10});
    box({0, 0, 20});
    ASSERT_TRUE(scan());
    grapple->centerBias = GetParam().bias;
    ASSERT_TRUE(scan());
    EXPECT_NEAR(score, GetParam().score, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Bias, GrappleScoreTest,
                         ::testing::Values(BiasCase{0.7f, 0.85f}, BiasCase{0.0f, 0.5f}, BiasCase{1.0f, 1.0f},
                                           BiasCase{2.0f, 1.0f}, BiasCase{-1.0f, 0.5f}));

TEST_F(GrappleScanTest, OffCentreCandidateScoresItsCentredness) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->overlapRadius = 3;
    grapple->centerBias = 1;
    // The box begins at x = 1, so its nearest spot to the sphere centre is (1, 0, 20). From the
    // origin that is sqrt(401) = 20.02 away, just past the reach; from z = 5 it is about 15.03.
    player->transform().setPosition({0, 0, 5});
    auto& b = box({1.5f, 0, 20}, {1, 1, 1});
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(b));
    Vector3 v = camera->worldToViewportPoint(point);
    float c = std::hypot(v.x - 0.5f, v.y - 0.5f);
    // With a bias of 1 nearness drops out, leaving 1 minus the share of the 0.18 screen radius
    // that the point's viewport offset uses up.
    EXPECT_NEAR(score, 1.0f - c / 0.18f, 1e-5f);
}

TEST_F(GrappleScanTest, CandidateExactlyOnTheScreenRadiusPasses) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->overlapRadius = 3;
    player->transform().setPosition({0, 0, 5});
    box({1.5f, 0, 20}, {1, 1, 1});
    ASSERT_TRUE(scan());
    Vector3 v = camera->worldToViewportPoint(point);
    const float c = Vector2::distance({v.x, v.y}, {0.5f, 0.5f});

    // The measured offset itself becomes the limit, so the comparison is between equal values;
    // nextafter then lowers the limit by the smallest float step and the same point is out. The
    // fallback ray cannot rescue it, as it runs along x = 0 and the box begins at x = 1.
    grapple->screenCenterRadius = c;
    EXPECT_TRUE(scan()) << "exactly on the screen radius";
    grapple->screenCenterRadius = std::nextafter(c, 0.0f);
    EXPECT_FALSE(scan());
}

TEST_F(GrappleScanTest, CandidateExactlyAtTheReachFromThePlayerPasses) {
    grapple->samples = 1;
    auto& b = box({0, 0, 40}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(scan());  // sphere centre inside the box: h = 40 exactly
    EXPECT_TRUE(col == Ref<Collider>(b));
    player->transform().setPosition({0, 0, -0.01f});
    // From z = -0.01 the sphere's point is 40.01 away and refused, but the ray would reach the
    // box's front face at 39.75 and still find it.
    grapple->allowSurfaceRaycastFallback = false;
    EXPECT_FALSE(scan());
}

// With a bias of 0 only nearness counts. From z = 22 both boxes are 18 away and score 1 - 18 / 40
// = 0.55, and the sphere tried first keeps its place. From z = 23 the near box scores 0.525 and
// the far one 0.575, so the later one replaces it.
TEST_F(GrappleScanTest, TieKeepsTheNearerSphereAndAHigherScoreReplaces) {
    // Root midway between the first (4) and last (40) sphere: equal nearness, equal centredness.
    grapple->centerBias = 0;
    grapple->requireLineOfSight = false;  // the near box would hide the far one
    player->transform().setPosition({0, 0, 22});
    auto& nearBox = box({0, 0, 4}, {0.5f, 0.5f, 0.5f});
    box({0, 0, 40}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(nearBox));

    player->transform().setPosition({0, 0, 23});  // now the far one is nearer the root
    ASSERT_TRUE(scan());
    EXPECT_FALSE(col == Ref<Collider>(nearBox));
}

TEST_F(GrappleScanTest, LineOfSightIsBlockedByOtherCollidersButNotByTriggers) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->allowSurfaceRaycastFallback = false;
    box({0, 0, 20});
    auto& blocker = box({0, 0, 10}, {1, 1, 1}, 0, "Blocker");
    EXPECT_FALSE(scan());

    blocker.setTrigger(true);
    EXPECT_TRUE(scan());

    // The blocker turns solid again here, so this success can only come from the sight check being
    // off.
    grapple->requireLineOfSight = false;
    blocker.setTrigger(false);
    EXPECT_TRUE(scan());
}

// The front collider ends up at z = 15 - 5 = 10 and the target at 15 + 5 = 20. Belonging to the
// same hierarchy does not exempt the front one: only the candidate collider itself may stand in
// the line of sight.
TEST_F(GrappleScanTest, AnotherColliderOfTheSameObjectBlocksTheView) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->allowSurfaceRaycastFallback = false;
    auto& go = make("Compound");
    go.setLayer(0);
    go.transform().setPosition({0, 0, 15});
    auto& front = go.addComponent<BoxCollider>();  // not on the grapple layer: only a blocker
    front.center = {0, 0, -5};
    auto& child = make("Target", &go.transform());
    child.setLayer(kGrappleLayer);
    child.transform().setLocalPosition({0, 0, 5});
    child.addComponent<BoxCollider>();
    EXPECT_FALSE(scan());
}

TEST_F(GrappleScanTest, TriggerVolumesAreNeverCandidates) {
    box({0, 0, 20}, {4, 4, 4}).setTrigger(true);
    // Kept on so that the refusal covers both ways of finding a target, spheres and ray.
    grapple->allowSurfaceRaycastFallback = true;
    EXPECT_FALSE(scan());
}

TEST_F(GrappleScanTest, MarkerIsLookedForOnTheCollidersOwnObject) {
    grapple->requireGrappleableComponent = true;
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    auto& parent = make("Parent");
    parent.addComponent<Grappleable>();
    auto& b = box({0, 0, 20});
    b.gameObject().transform().setParent(&parent.transform());
    // A marker on the parent does not count for a collider on its child.
    EXPECT_FALSE(scan());

    b.gameObject().addComponent<Grappleable>();
    EXPECT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(b));
}

TEST_F(GrappleScanTest, FallbackRayScoresHalfWhenTheSpheresFindNothing) {
    grapple->samples = 0;
    auto& b = box({0, 0, 30}, {4, 4, 1});
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(b));
    EXPECT_FLOAT_EQ(score, 0.5f);
    // The ray's point is the hit itself on the front face, 30 - 0.5, with no offset along the
    // normal.
    EXPECT_NEAR(point.z, 29.5f, 1e-3f);

    grapple->requireGrappleableComponent = true;
    EXPECT_FALSE(scan());
    grapple->requireGrappleableComponent = false;
    grapple->requireAbovePlayer = true;
    grapple->allowFlatAcrossGap = false;
    EXPECT_FALSE(scan()) << "the fallback point still goes through the gates";
    // Opening the flat bypass again makes the point at distance 29.5 acceptable to the gates, so
    // the last failure comes from the fallback switch alone.
    grapple->allowFlatAcrossGap = true;
    grapple->allowSurfaceRaycastFallback = false;
    EXPECT_FALSE(scan());
}

TEST_F(GrappleScanTest, FallbackRayReachIsMeasuredFromTheCamera) {
    grapple->samples = 0;
    // The front face at 44.5 lies beyond the default reach of 40 and within 50.
    box({0, 0, 45}, {4, 4, 1});
    EXPECT_FALSE(scan());
    grapple->maxGrappleDistance = 50;
    EXPECT_TRUE(scan());
}

TEST_F(GrappleScanTest, ColliderDestroyedBeforeTheScanIsSkipped) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->allowSurfaceRaycastFallback = false;
    auto& b = box({0, 0, 20});
    // Lets the box come into being first, so that the scan deals with a collider that existed and
    // was then destroyed.
    settle();
    engine.destroy(b.gameObject());
    EXPECT_FALSE(scan());
}

// The winding of the two triangles sets the normal, and the expected offset towards the camera
// depends on it. The mesh keeps its default for convex, which the non-convex tests need.
MeshCollider& quadMesh(GrappleScanTest& t, GameObject& go) {
    (void)t;
    auto& mesh = go.addComponent<MeshCollider>();
    // A 6 x 6 quad in the object's xy plane, facing -z (towards the camera).
    mesh.setMesh({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, {0, 2, 1, 0, 3, 2});
    return mesh;
}

TEST_F(GrappleScanTest, NonConvexMeshTakesTheSurfaceUnderTheScreenCentre) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    auto& go = make("Wall");
    go.setLayer(kGrappleLayer);
    go.transform().setPosition({0, 0, 19.5f});
    auto& mesh = quadMesh(*this, go);
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(mesh));
    EXPECT_NEAR(point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    // The fallback ray would have given 19.5, so this value also shows that the point came from
    // the sphere's candidate.
    EXPECT_NEAR(point.z, 19.45f, 1e-3f);  // hit point moved 0.05 along the normal
}

TEST_F(GrappleScanTest, NonConvexMeshMissedByTheCentreRayOffersTheSphereCentre) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->overlapRadius = 3;
    grapple->screenCenterRadius = 0.5f;
    grapple->requireLineOfSight = false;
    auto& go = make("Wall");
    go.setLayer(kGrappleLayer);
    // The wall spans x = 1 to 7 and the sphere of radius 3 reaches x = 3, so they overlap while
    // the ray along x = 0 passes by. The point offered is then the sphere centre, which is not on
    // the wall.
    go.transform().setPosition({4, 0, 20});  // beside the aim: the sphere touches it, the centre ray misses
    auto& mesh = quadMesh(*this, go);
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(mesh));
    EXPECT_TRUE(point == Vector3(0, 0, 20));
}

TEST_F(GrappleScanTest, ConvexMeshKeepsTheSphereCentreInside) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    auto& go = make("Rock");
    go.setLayer(kGrappleLayer);
    go.transform().setPosition({0, 0, 20});
    auto& mesh = go.addComponent<MeshCollider>();
    mesh.convex = true;
    mesh.setMesh({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                 {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    ASSERT_TRUE(scan());
    // The cube reaches from z = 19 to 21, so the sphere centre is inside it and is its own closest
    // point; no ray to the surface is used as for the non-convex wall.
    EXPECT_TRUE(point == Vector3(0, 0, 20));
}

TEST_F(GrappleScanTest, OnlyTheFirstSixtyFourCollidersOfASphereCount) {
    grapple->samples = 1;
    grapple->maxGrappleDistance = 20;
    grapple->overlapRadius = 3;
    grapple->screenCenterRadius = 0.5f;
    grapple->requireLineOfSight = false;
    grapple->allowSurfaceRaycastFallback = false;
    // From the origin the outer boxes would be slightly over 20 away, as sqrt(400 + 1.26 * 1.26) =
    // 20.04, and reach would decide instead of the slot count.
    player->transform().setPosition({0, 0, 5});
    for (int i = 0; i < 70; ++i) box({-1.5f + 0.04f * static_cast<float>(i), 0, 20}, {0.01f, 0.01f, 0.01f});
    settle();
    Collider* written[70] = {};
    // Centre, radius and mask repeat the scan's own query, so both see the colliders in the same
    // order. The larger buffer shows which ones come after the 64th.
    int count = Physics::overlapSphere({0, 0, 20}, 3, written, 70, grapple->grappleMask, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(count, 70);
    // Only the colliders the query writes past the 64th slot carry the marker: none of them is seen.
    grapple->requireGrappleableComponent = true;
    for (int i = 64; i < 70; ++i) written[i]->gameObject().addComponent<Grappleable>();
    EXPECT_FALSE(scan());
    // Index 63 is the last slot the scan reads; marking it is enough to be found.
    written[63]->gameObject().addComponent<Grappleable>();
    ASSERT_TRUE(scan());
    EXPECT_TRUE(col == Ref<Collider>(written[63]));
}

}  // namespace
