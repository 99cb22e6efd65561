/*
 * Checks the scene queries (overlaps, rays, sphere casts, closest points) on small scenes whose
 * answers can be worked out by hand. A test places its colliders with the PhysicsScene helpers,
 * calls build() to register them and only then queries. The tests also pin down when a change
 * becomes visible: layers and active state at once, a moved transform after syncTransforms() or a
 * step, and a shape setting after refresh().
 */
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/physics/PhysicsScene.h"

using namespace platform;

namespace {

// Sorting makes the comparison independent of the order in which a query reports. Duplicates are
// kept, so a collider reported twice fails the test.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

// Two triangles making a 10 x 10 floor at y = 0 that faces up.
void floorMesh(MeshCollider& m) {
    // The winding decides the facing: for 0, 1, 2 the edges (0, 0, 10) and (10, 0, 10) have the
    // cross product (0, 100, 0), which points up. Swapping two indices of a triangle would turn it
    // over.
    m.setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
}

}  // namespace

using PhysicsQueries = PhysicsScene;

TEST_F(PhysicsQueries, OverlapSphereFollowsMaskAndTriggerRule) {
    sphere("near0", {1, 0, 0}, 0.5f, 0);
    sphere("near3", {-1, 0, 0}, 0.5f, 3);
    sphere("trigger", {0, 1, 0}, 0.5f, 0).setTrigger(true);
    box("far", {0, 0, 1.51f + 0.5f}, {1, 1, 1});  // face 0.01 beyond the query sphere
    sphere("off", {0, -1, 0}).setEnabled(false);
    object("inactive", {0, 0, -1}).addComponent<SphereCollider>().gameObject().setActive(false);
    build();

    struct Case {
        LayerMask mask;
        QueryTriggerInteraction q;
        bool global;
        std::vector<std::string> want;
    };
    // UseGlobal defers to the flag set through setQueriesHitTriggers, while Ignore and Collide
    // override it in either state. A default LayerMask holds no layers, so it finds nothing even
    // with triggers included.
    const Case cases[] = {
        {LayerMask::everything(), QueryTriggerInteraction::UseGlobal, true, {"near0", "near3", "trigger"}},
        {LayerMask::of(3), QueryTriggerInteraction::UseGlobal, true, {"near3"}},
        {LayerMask::everything(), QueryTriggerInteraction::Ignore, true, {"near0", "near3"}},
        {LayerMask::everything(), QueryTriggerInteraction::UseGlobal, false, {"near0", "near3"}},
        {LayerMask::everything(), QueryTriggerInteraction::Collide, false, {"near0", "near3", "trigger"}},
        {LayerMask(), QueryTriggerInteraction::Collide, true, {}},
    };
    for (const Case& c : cases) {
        Physics::setQueriesHitTriggers(c.global);
        EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, c.mask, c.q)), c.want);
    }
}

TEST_F(PhysicsQueries, OverlapSphereBufferStopsAtCapacityInStableOrder) {
    for (int i = 0; i < 5; ++i) sphere("s" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0});
    build();
    Collider* buf[2] = {nullptr, nullptr};
    // The buffer overload returns how many it wrote, not how many overlap: 2 here, although all
    // five spheres do. What it writes is the start of what the vector overload returns, in the
    // same order.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.0f, buf, 2), 2);
    EXPECT_NE(buf[0], buf[1]);
    std::vector<Collider*> all = Physics::overlapSphere({0, 0, 0}, 1.0f);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(buf[0], all[0]);
    EXPECT_EQ(buf[1], all[1]);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.0f), all);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.0f, buf, 0), 0);
}

TEST_F(PhysicsQueries, RaycastReportsNearestAnalyticHit) {
    box("nearBox", {0, 0, 5});
    sphere("farSphere", {0, 0, 10}, 1.0f);
    auto& cap = object("capsule", {3, 0, 0}).addComponent<CapsuleCollider>();
    cap.direction = 2;  // lying along z
    auto& rotated = box("rotated", {0, 5, 0});
    rotated.transform().setRotation(Quaternion::euler(0, 0, 45));
    build();

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(nameOf(hit.collider), "nearBox");
    // The box is 1 deep and centred at z = 5, so its near face is at 4.5. The ray limited to 4.4
    // further down therefore ends just short of it.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 4.5f));
    EXPECT_TRUE(hit.normal == Vector3(0, 0, -1));
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    // From inside the sphere: the sphere is not hit.
    EXPECT_FALSE(Physics::raycast({0, 0, 10}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));

    ASSERT_TRUE(Physics::raycast(Ray({3, 5, 0.3f}, {0, -1, 0}), hit));
    EXPECT_EQ(nameOf(hit.collider), "capsule");
    // z = 0.3 lies on the straight part of the capsule, which spans 0.5 to each side of its
    // centre, so the ray stops at the full radius: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(hit.normal == Vector3(0, 1, 0));
    // Past the segment's end the ray meets the cap: 0.4 along z leaves 0.3 of height.
    ASSERT_TRUE(Physics::raycast(Ray({3, 5, 0.9f}, {0, -1, 0}), hit));
    // The height of 0.3 gives 5 - 0.3 = 4.7, and the normal is the offset from the segment's end
    // over the radius: (0, 0.3, 0.4) / 0.5.
    EXPECT_NEAR(hit.distance, 4.7f, 1e-5f);
    EXPECT_TRUE(hit.normal == Vector3(0, 0.6f, 0.8f));

    // The corner of the box turned 45 degrees about z points down at sqrt(0.5) below its centre.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(nameOf(hit.collider), "rotated");
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-5f);

    // A linecast ends at its second point. Coming from z = 20, the sphere's surface is at z = 11,
    // so the distance is 9, and the line that stops at z = 12 does not reach it.
    ASSERT_TRUE(Physics::linecast({0, 0, 20}, {0, 0, 0}, hit));
    EXPECT_EQ(nameOf(hit.collider), "farSphere");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    EXPECT_FALSE(Physics::linecast({0, 0, 20}, {0, 0, 12}, hit));
}

TEST_F(PhysicsQueries, TriangleMeshIsHitOnItsFrontFaceOnly) {
    floorMesh(object("floor", {0, 0, 0}).addComponent<MeshCollider>());
    build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(nameOf(hit.collider), "floor");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_TRUE(hit.normal == Vector3(0, 1, 0));
    // From below, the ray meets the back of the triangles and passes through.
    EXPECT_FALSE(Physics::raycast({1, -3, 1}, {0, 1, 0}, hit));
}

TEST_F(PhysicsQueries, SphereCastSkipsWhatItStartsInAndFindsTheNextHit) {
    // Its centre is 0.5 from the start of the cast and the two radii add up to 1, so the cast
    // begins overlapping it.
    sphere("start", {0, 0, 0.5f});
    box("wall", {0, 0, 5});
    build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(nameOf(hit.collider), "wall");
    // The distance is how far the centre of the cast sphere travels, 4.5 - 0.5 = 4, while the hit
    // point lies on the wall's face at z = 4.5.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_TRUE((hit.normal - Vector3(0, 0, -1)).magnitude() < 1e-3f);
    // No hit is reported for a zero length, a zero direction, a length just under the 4.0 needed,
    // or a mask without the wall's layer 0.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit, 20));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20, LayerMask::of(4)));
}

TEST_F(PhysicsQueries, ClosestPointOnShapes) {
    auto& s = sphere("sphere", {0, 0, 0}, 1.0f);
    auto& b = box("box", {10, 0, 0}, {2, 2, 2});
    auto& c = object("capsule", {20, 0, 0}).addComponent<CapsuleCollider>();
    auto& hull = object("hull", {30, 0, 0}).addComponent<MeshCollider>();
    hull.convex = true;
    // The corners of a cube with side 2. A convex mesh is given its points alone, with an empty
    // index list.
    hull.setMesh({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {});
    auto& floor = object("floor", {40, 0, 0}).addComponent<MeshCollider>();
    floorMesh(floor);
    build();

    struct Case {
        const Collider* c;
        Vector3 p, want;
    };
    // A point outside goes to the nearest surface point: for the box, (13, 5, 0) is clamped to
    // (11, 1, 0). A point inside comes back unchanged. The non-convex floor also returns the point
    // as given, although its surface is 2 below.
    const Case cases[] = {
        {&s, {0, 3, 0}, {0, 1, 0}},          {&s, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}},
        {&b, {13, 5, 0}, {11, 1, 0}},        {&b, {10.5f, 0.5f, 0.5f}, {10.5f, 0.5f, 0.5f}},
        {&c, {20, 5, 0}, {20, 1, 0}},        {&c, {22, 0, 0}, {20.5f, 0, 0}},
        {&hull, {33, 0, 0}, {31, 0, 0}},     {&hull, {30.5f, 0, 0}, {30.5f, 0, 0}},
        {&floor, {41, 2, 1}, {41, 2, 1}},
    };
    for (const Case& k : cases) {
        Vector3 got = Physics::closestPoint(k.p, *k.c);
        EXPECT_LT((got - k.want).magnitude(), 1e-3f) << nameOf(k.c) << " " << got.x << "," << got.y << "," << got.z;
    }
}

TEST_F(PhysicsQueries, ColliderRaycastTestsOnlyThatCollider) {
    auto& a = box("a", {0, 0, 5});
    // Stands in front of "a" on the same ray, so a query of the whole scene would report this box
    // first, at 2.5.
    box("b", {0, 0, 3});
    build();
    RaycastHit hit;
    ASSERT_TRUE(a.raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_EQ(hit.collider, &a);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_FALSE(a.raycast(Ray({0, 0, 0}, {0, 0, -1}), hit, 100));
    EXPECT_TRUE(a.boundsCenter() == Vector3(0, 0, 5));
    EXPECT_TRUE(a.boundsExtents() == Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(PhysicsQueries, MovedColliderIsFoundAfterSyncOrPhysicsStep) {
    auto& b = box("mover", {0, 0, 5});
    build();
    RaycastHit hit;
    b.transform().setPosition({0, 10, 5});
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));  // the world still has the old pose
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, 0, 1}, hit));
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, 0, 1}, hit));

    b.transform().setPosition({0, 20, 5});
    // A step picks up the moved transform by itself, with no call to syncTransforms().
    steps(1);
    EXPECT_TRUE(Physics::raycast({0, 20, 0}, {0, 0, 1}, hit));

    // A child moves with its parent; a scale change rebuilds the shape.
    auto& parent = object("parent", {50, 0, 0});
    auto& child = object("child", {0, 0, 0}).addComponent<SphereCollider>();
    // Passing false keeps the local values, so the child's local position of zero puts it exactly
    // on the parent.
    child.transform().setParent(&parent.transform(), false);
    build();
    parent.transform().setPosition({60, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    Physics::syncTransforms();
    // The parent's scale of 2 turns the radius of 0.5 into 1, which reaches the probe at 0.9. With
    // the old shape the probe, whose lowest point is at 0.85, would find nothing.
    EXPECT_EQ(Physics::overlapSphere({60, 0.9f, 0}, 0.05f).size(), 1u);
}

TEST_F(PhysicsQueries, ChangedSettingsTakeEffectOnRefresh) {
    auto& s = sphere("s", {0, 0, 0}, 0.5f);
    build();
    s.radius = 2.0f;
    // Writing the field alone leaves the registered shape at radius 0.5, while the probe sphere
    // begins at y = 1.4. After refresh() the radius of 2 covers it.
    EXPECT_TRUE(Physics::overlapSphere({0, 1.5f, 0}, 0.1f).empty());
    s.refresh();
    EXPECT_EQ(Physics::overlapSphere({0, 1.5f, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsQueries, CollidersUnderAnInactiveParentAreSkippedUntilReactivated) {
    auto& parent = object("parent", {0, 0, 0});
    auto& wall = engine.createObject("wall", &parent.transform());
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<BoxCollider>().size = {4, 4, 1};
    // The casts below start inside this capsule, and a shape that a cast starts in is not
    // reported, so the wall is the only possible hit.
    auto& cc = object("player", {0, 0, 0}).addComponent<CharacterController>();
    build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(nameOf(hit.collider), "wall");

    // Only the parent is switched, and no step or sync follows: the wall has to drop out of the
    // queries and out of the controller's way at once.
    parent.setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 20));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 5}, 0.5f).empty());
    cc.move({0, 0, 6});
    EXPECT_NEAR(cc.transform().position().z, 6.0f, 1e-4f);  // walks through where the wall was

    cc.transform().setPosition({0, 0, 0});
    parent.setActive(true);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(nameOf(hit.collider), "wall");
    cc.move({0, 0, 6});
    // The wall's face is at z = 4.5 and the capsule's radius is 0.5, so its centre has to stop
    // short of 4.
    EXPECT_LT(cc.transform().position().z, 4.0f);
}

namespace {
// Asks the overlap query, from its own onDisable, what lies at the origin: what a component sees while its object
// is being switched off and the object's colliders are still registered.
struct DisableProbe : Component {
    std::vector<std::string> seen;
    // Tells a callback that never ran from one that ran and saw nothing, as both leave the list
    // empty.
    bool asked = false;
    void onDisable() override {
        asked = true;
        seen = names(Physics::overlapSphere({0, 0, 0}, 1.0f));
    }
};
}  // namespace

TEST_F(PhysicsQueries, QueriesSeeALayerChangedAfterRegistrationAtOnce) {
    auto& s = sphere("s", {0, 0, 0}, 0.5f, 2);
    build();
    RaycastHit hit;
    // Nothing is stepped, synced or refreshed after this, so each query has to go by the object's
    // current layer and not by the one it was registered with.
    s.gameObject().setLayer(5);
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 1.0f, LayerMask::of(2)).empty());
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, LayerMask::of(5))), (std::vector<std::string>{"s"}));
    EXPECT_FALSE(Physics::raycast({0, 0, -5}, {0, 0, 1}, hit, 20, LayerMask::of(2)));
    EXPECT_TRUE(Physics::raycast({0, 0, -5}, {0, 0, 1}, hit, 20, LayerMask::of(5)));
    EXPECT_FALSE(Physics::sphereCast({0, 0, -5}, 0.2f, {0, 0, 1}, hit, 20, LayerMask::of(2)));
    EXPECT_TRUE(Physics::sphereCast({0, 0, -5}, 0.2f, {0, 0, 1}, hit, 20, LayerMask::of(5)));
}

TEST_F(PhysicsQueries, CollidersOfAnObjectBeingSwitchedOffAreNotSeenFromItsCallbacks) {
    // The probe comes before the colliders, so they are still registered when it runs.
    struct Case {
        const char* name;
        bool onChild;  // the collider is on a child of the switched object
    };
    for (const Case c : {Case{"own", false}, Case{"child", true}}) {
        SCOPED_TRACE(c.name);
        auto& root = object(std::string("root-") + c.name, {0, 0, 0});
        auto& probe = root.addComponent<DisableProbe>();
        GameObject& holder = c.onChild ? engine.createObject("kid", &root.transform()) : root;
        holder.addComponent<SphereCollider>().radius = 0.5f;
        // A neighbour that stays active within reach of the probe's query. Finding it shows that
        // the query works during the callback and leaves out only the colliders being switched
        // off.
        auto& other = sphere(std::string("other-") + c.name, {0.5f, 0, 0});
        build();
        root.setActive(false);
        ASSERT_TRUE(probe.asked);
        EXPECT_EQ(probe.seen, (std::vector<std::string>{other.gameObject().name()}));
        // Both cases use the same spot, so the first one's objects must be gone before the second
        // one queries there.
        engine.destroy(root);
        engine.destroy(other.gameObject());
        steps(1);
    }
}

TEST_F(PhysicsQueries, CollidersMovedUpTheWorldsListAreStillFoundWhereTheyAre) {
    // Removing a collider moves the last one into its place: a static one and one carried by a body.
    auto& first = sphere("first", {0, 0, 0});
    // Each sphere has its own layer, so a query through one mask fails if a collider's entry is
    // mixed up with another's.
    auto& carried = sphere("carried", {10, 0, 0}, 0.5f, 4);
    carried.gameObject().addComponent<Rigidbody>().setKinematic(true);
    auto& last = sphere("last", {20, 0, 0}, 0.5f, 6);
    build();
    engine.destroy(first.gameObject());
    steps(1);
    EXPECT_EQ(names(Physics::overlapSphere({20, 0, 0}, 1.0f, LayerMask::of(6))), (std::vector<std::string>{"last"}));
    EXPECT_EQ(names(Physics::overlapSphere({10, 0, 0}, 1.0f, LayerMask::of(4))), (std::vector<std::string>{"carried"}));
    engine.destroy(last.gameObject());
    steps(1);
    // Moving it after both removals checks that a sync still updates the right entry: the old
    // place must be empty and the new one must answer both an overlap and a ray.
    carried.transform().setPosition({30, 0, 0});
    Physics::syncTransforms();
    EXPECT_TRUE(Physics::overlapSphere({10, 0, 0}, 1.0f).empty());
    EXPECT_EQ(names(Physics::overlapSphere({30, 0, 0}, 1.0f, LayerMask::of(4))), (std::vector<std::string>{"carried"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({30, 0, -5}, {0, 0, 1}, hit, 20, LayerMask::of(4)));
    EXPECT_EQ(nameOf(hit.collider), "carried");
}
