// The world's bookkeeping of what each object carries: parts joining and leaving objects that move, bodies
// arriving after colliders, re-parenting, and children following their bodies.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/PhysicsScene.h"

using namespace platform;

namespace {

// How many colliders named `name` a small sphere at p overlaps.
int found(const std::string& name, const Vector3& p) {
    int n = 0;
    for (Collider* c : Physics::overlapSphere(p, 0.05f))
        if (c->gameObject().name() == name) ++n;
    return n;
}

class PhysicsSync : public PhysicsScene {
protected:
    // Moves the object 1 m along x by its transform before each of n steps; returns the position reached.
    Vector3 walk(GameObject& go, int n) {
        for (int i = 0; i < n; ++i) {
            go.transform().translate({1, 0, 0});
            steps(1);
        }
        return go.transform().position();
    }
};

TEST_F(PhysicsSync, CollidersSwitchedOnAndOffOnAMovingObjectAreFoundWhereTheObjectIs) {
    // Kinematic body carrying a sphere, and a second (box) collider that joins, leaves and comes back.
    auto& carrierSphere = sphere("mover", {0, 0, 0}, 0.3f);
    GameObject& go = carrierSphere.gameObject();
    go.addComponent<Rigidbody>().setKinematic(true);
    build();
    Vector3 p = walk(go, 3);

    auto& extra = go.addComponent<BoxCollider>();
    extra.center = {0, 2, 0};
    extra.size = {0.5f, 0.5f, 0.5f};
    p = walk(go, 2);
    EXPECT_EQ(found("mover", p + Vector3(0, 2, 0)), 1);
    EXPECT_EQ(found("mover", p), 1);

    extra.setEnabled(false);
    p = walk(go, 2);
    EXPECT_EQ(found("mover", p + Vector3(0, 2, 0)), 0);
    EXPECT_EQ(found("mover", p), 1);

    extra.setEnabled(true);
    p = walk(go, 2);
    EXPECT_EQ(found("mover", p + Vector3(0, 2, 0)), 1);

    // Switching the carrying collider off leaves the body bare; the box still follows.
    carrierSphere.setEnabled(false);
    p = walk(go, 2);
    EXPECT_EQ(found("mover", p), 0);
    EXPECT_EQ(found("mover", p + Vector3(0, 2, 0)), 1);

    engine.destroy(extra);
    carrierSphere.setEnabled(true);
    p = walk(go, 2);
    EXPECT_EQ(found("mover", p + Vector3(0, 2, 0)), 0);
    EXPECT_EQ(found("mover", p), 1);
    EXPECT_EQ(found("mover", p - Vector3(2, 0, 0)), 0);
}

TEST_F(PhysicsSync, ABodyAddedAfterItsCollidersCarriesThemAndTheyFollowIt) {
    auto& ball = sphere("ball", {0, 10, 0}, 0.5f);
    auto& marker = ball.gameObject().addComponent<SphereCollider>();
    marker.radius = 0.2f;
    marker.center = {0, 3, 0};
    marker.setTrigger(true);
    build();
    steps(5);
    EXPECT_EQ(ball.transform().position(), Vector3(0, 10, 0));

    auto& rb = ball.gameObject().addComponent<Rigidbody>();
    steps(25);
    Vector3 p = ball.transform().position();
    EXPECT_LT(p.y, 9.0f);
    EXPECT_EQ(rb.position(), p);
    EXPECT_EQ(found("ball", p), 1);
    EXPECT_EQ(found("ball", p + Vector3(0, 3, 0)), 1);
    EXPECT_EQ(found("ball", {0, 10, 0}), 0);
    EXPECT_EQ(found("ball", {0, 13, 0}), 0);
}

TEST_F(PhysicsSync, ChildrenOfAMovingBodyFollowItAndSoDoesAColliderReparentedUnderIt) {
    auto& body = object("body", {0, 0, 0}).addComponent<Rigidbody>();
    body.setUseGravity(false);
    auto& child = sphere("child", {0, 0, 0}, 0.3f);
    child.transform().setParent(&body.transform(), false);
    child.transform().setLocalPosition({0, 1, 0});
    auto& later = sphere("later", {5, 5, 5}, 0.3f);
    build();
    body.setVelocity({5, 0, 0});  // 0.1 m a step
    steps(10);
    Vector3 p = body.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_EQ(found("child", p + Vector3(0, 1, 0)), 1);
    EXPECT_EQ(found("child", {0, 1, 0}), 0);

    // Keeping its world pose, then carried along from there.
    later.transform().setParent(&body.transform(), true);
    steps(10);
    Vector3 q = body.transform().position();
    EXPECT_NEAR(q.x - p.x, 1.0f, 1e-3f);
    EXPECT_EQ(found("later", Vector3(5, 5, 5) + (q - p)), 1);
    EXPECT_EQ(found("later", {5, 5, 5}), 0);
    EXPECT_EQ(found("child", q + Vector3(0, 1, 0)), 1);
}

// Counts what the moved list holds, emptying it.
int drainCount() {
    int n = 0;
    Transform::drainMoved([&n](Transform&) { ++n; });
    return n;
}

TEST_F(PhysicsSync, AWriteOfTheValueHeldMarksNothingAndAnyOtherWriteMarksOnce) {
    GameObject& parent = object("parent", {1, 2, 3});
    parent.transform().setRotation(Quaternion::euler(10, 20, 30));
    parent.transform().setLocalScale({2, 2, 2});
    Transform& t = object("child", {0, 0, 0}).transform();
    t.setParent(&parent.transform(), false);
    // Under a turned, scaled parent a world write reaches its local value through rounding; the same world
    // write again gives the same local value.
    struct Write {
        const char* what;
        std::function<void(float)> write;
    };
    const Write writes[] = {
        {"local position", [&t](float v) { t.setLocalPosition({v, 1, 2}); }},
        {"local rotation", [&t](float v) { t.setLocalRotation(Quaternion::euler(v, 40, 0)); }},
        {"local scale", [&t](float v) { t.setLocalScale({v, 1, 1}); }},
        {"world position", [&t](float v) { t.setPosition({v, 5.3f, 6.7f}); }},
        {"world rotation", [&t](float v) { t.setRotation(Quaternion::euler(0, v, 17)); }},
        {"world pose", [&t](float v) { t.setPositionAndRotation({v, 1, 0}, Quaternion::euler(v, 0, 0)); }},
    };
    for (const Write& w : writes) {
        w.write(0.3f);
        drainCount();
        const std::uint64_t version = t.poseVersion();
        w.write(0.3f);
        EXPECT_EQ(drainCount(), 0) << w.what;
        EXPECT_EQ(t.poseVersion(), version) << w.what;
        w.write(0.7f);
        EXPECT_EQ(drainCount(), 1) << w.what;
        EXPECT_GT(t.poseVersion(), version) << w.what;
    }
}

TEST_F(PhysicsSync, AColliderMovedAndPutBackWithinAFrameIsFoundWhereItEndsUp) {
    // A static collider moved and put back within one frame is where it was; moved and left, it is found there.
    auto& s = sphere("s", {0, 0, 0}, 0.3f);
    build();
    steps(1);
    s.transform().setPosition({3, 0, 0});
    s.transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(found("s", {0, 0, 0}), 1);
    s.transform().setPosition({3, 0, 0});
    Physics::syncTransforms();
    EXPECT_EQ(found("s", {3, 0, 0}), 1);
    s.transform().setPosition({3, 0, 0});
    steps(1);
    EXPECT_EQ(found("s", {3, 0, 0}), 1);
    EXPECT_EQ(found("s", {0, 0, 0}), 0);
}

}  // namespace

namespace {

// The same boxes in a world built on Bullet directly, set up as the physics world sets up its own: the floor a
// static object kept asleep, each body added with its final shape, mass and inertia.
struct BareWorld {
    // Blocks of both worlds come from the same allocator, installed before the first one is taken.
    bool pooled = (BulletBlockPool::install(), true);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionObject> floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btBoxShape& boxShape(const btVector3& half) {
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(std::min({0.04f, half.x(), half.y(), half.z()}));
        auto& ref = *shape;
        shapes.push_back(std::move(shape));
        return ref;
    }
    BareWorld() {
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
    }
    void addFloor(const btVector3& center, const btVector3& half) {
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(&boxShape(half));
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        world.addCollisionObject(floor.get(), 2, 1 | 32);
        floor->forceActivationState(ISLAND_SLEEPING);
    }
    btRigidBody& addBox(const btVector3& center, const btVector3& half, const btVector3& velocity) {
        btBoxShape& shape = boxShape(half);
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setLinearVelocity(velocity);
        world.addRigidBody(body.get(), 1, 1 | 2 | 4 | 16 | 32);
        body->setGravity(world.getGravity());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(floor.get());
    }
};

}  // namespace

// Bodies resting in a stack and one sliding to a stop keep their contacts from step to step: the poses the step
// writes to the transforms never go back into the world as teleports, which would drop every contact each step.
TEST_F(PhysicsSync, StackedAndSlidingBodiesMoveAsTheSameBodiesInABareWorld) {
    struct Box {
        Vector3 center, size, velocity;
    };
    const Box boxes[] = {{{0, 0.5f, 0}, {1, 1, 1}, {}},
                         {{0.1f, 1.5f, 0}, {1, 1, 1}, {}},
                         {{-0.1f, 2.45f, 0.05f}, {0.8f, 0.9f, 0.8f}, {}},
                         {{4, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, {4, 0, 1}}};
    BareWorld bare;
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    bare.addFloor({0, -0.5f, 0}, {20, 0.5f, 20});
    std::vector<Rigidbody*> ours;
    std::vector<btRigidBody*> theirs;
    for (const Box& b : boxes) {
        Rigidbody& rb = box("box", b.center, b.size).gameObject().addComponent<Rigidbody>();
        rb.setVelocity(b.velocity);
        ours.push_back(&rb);
        theirs.push_back(&bare.addBox({b.center.x, b.center.y, b.center.z},
                                      {b.size.x / 2, b.size.y / 2, b.size.z / 2},
                                      {b.velocity.x, b.velocity.y, b.velocity.z}));
    }
    build();
    float worst = 0;
    for (int frame = 0; frame < 300; ++frame) {
        steps(1);
        bare.world.stepSimulation(kStep, 0);
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const btTransform& w = theirs[i]->getWorldTransform();
            const Vector3 p(w.getOrigin().x(), w.getOrigin().y(), w.getOrigin().z());
            const btQuaternion r = w.getRotation();
            const Quaternion q = ours[i]->transform().rotation();
            worst = std::max(worst, Vector3::distance(ours[i]->transform().position(), p));
            worst = std::max(worst, 1.0f - std::abs(q.x * r.x() + q.y * r.y() + q.z * r.z() + q.w * r.w()));
        }
    }
    EXPECT_LT(worst, 1e-5f);
    // The slider did slide and stop, and the stack still stands.
    EXPECT_GT(ours[3]->transform().position().x, 4.5f);
    EXPECT_NEAR(ours[2]->transform().position().y, 2.45f, 0.05f);
}
