/*
 * Checks how a body and its object's transform stay in agreement: gravity, velocity and forces
 * move the transform, and moves made through the transform or the body must survive the next
 * physics step. Tests add components first, call build(), then advance the simulation with
 * steps(n) and read back the transform, the body or an overlap query. The timing of a call
 * matters: movePosition() takes effect in a step, whereas setPosition() shows at once.
 */
#include <vector>

#include "platform/physics/PhysicsScene.h"

using namespace platform;

using Rigidbodies = PhysicsScene;

TEST_F(Rigidbodies, GravityMovesTheTransformUnlessSwitchedOff) {
    auto& falling = sphere("falling", {0, 10, 0}).gameObject().addComponent<Rigidbody>();
    auto& floating = sphere("floating", {5, 10, 0}).gameObject().addComponent<Rigidbody>();
    floating.setUseGravity(false);
    auto& bare = object("bare", {10, 10, 0}).addComponent<Rigidbody>();  // no collider: still a body
    build();
    steps(50);
    // Reaching 9.81 after 50 steps means a step of 0.02 s. In that one second a body falls about
    // 4.9, from 10 to about 5.1, so 6 leaves room for integration error.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
    EXPECT_LT(falling.transform().position().y, 6.0f);
    EXPECT_NEAR(falling.position().y, falling.transform().position().y, 1e-5f);
    EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-5f);
    EXPECT_LT(bare.transform().position().y, 6.0f);

    Physics::setGravity({0, 0, 0});
    // Gravity is global and the switch is per body, so under zero gravity a body with the switch
    // on still stays put.
    floating.setUseGravity(true);
    steps(10);
    EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-5f);
}

TEST_F(Rigidbodies, RestsOnTheFloorWithItsColliderCentreOffset) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& s = sphere("ball", {0, 3, 0});
    s.center = {0, 0.5f, 0};  // origin at the bottom of the ball
    auto& rb = s.gameObject().addComponent<Rigidbody>();
    build();
    steps(150);
    // The floor's top is at -0.5 + 0.5 = 0 and the ball's radius equals the 0.5 offset, so the
    // origin settles at 0. Were the offset ignored, it would settle at 0.5.
    EXPECT_NEAR(rb.transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(Rigidbodies, KinematicBodyIgnoresGravityAndMovesToItsTarget) {
    auto& rb = sphere("k", {0, 0, 0}).gameObject().addComponent<Rigidbody>();
    rb.setKinematic(true);
    build();
    steps(10);
    EXPECT_TRUE(rb.transform().position() == Vector3(0, 0, 0));
    // The call leaves the transform where it is; the next step carries the body to the target.
    rb.movePosition({1, 2, 3});
    EXPECT_TRUE(rb.transform().position() == Vector3(0, 0, 0));
    steps(1);
    EXPECT_TRUE(rb.transform().position() == Vector3(1, 2, 3));
    EXPECT_EQ(Physics::overlapSphere({1, 2, 3}, 0.1f).size(), 1u);

    rb.setKinematic(false);
    steps(5);
    EXPECT_LT(rb.transform().position().y, 2.0f);
}

TEST_F(Rigidbodies, VelocityChangeAndTeleport) {
    auto& rb = sphere("b", {0, 0, 0}).gameObject().addComponent<Rigidbody>();
    rb.mass = 4.0f;
    rb.setUseGravity(false);
    build();
    rb.addForce({0, 0, 5}, Rigidbody::ForceMode::VelocityChange);
    EXPECT_TRUE(rb.velocity() == Vector3(0, 0, 5));
    // VelocityChange added 5 whatever the mass, while Impulse is divided by it: 4 / 4 adds 1,
    // giving 6.
    rb.addForce({0, 0, 4}, Rigidbody::ForceMode::Impulse);
    EXPECT_TRUE(rb.velocity() == Vector3(0, 0, 6));
    steps(50);
    // 50 steps of 0.02 s at speed 6 cover 6 units.
    EXPECT_NEAR(rb.transform().position().z, 6.0f, 1e-3f);

    // A teleport needs no step: the transform and the overlap query both see it straight away.
    rb.setPosition({0, 7, 0});
    EXPECT_TRUE(rb.transform().position() == Vector3(0, 7, 0));
    EXPECT_EQ(Physics::overlapSphere({0, 7, 0}, 0.1f).size(), 1u);
}

TEST_F(Rigidbodies, SleepHoldsUntilWokenOrGivenAVelocity) {
    auto& rb = sphere("b", {0, 5, 0}).gameObject().addComponent<Rigidbody>();
    build();
    steps(1);
    rb.sleep();
    EXPECT_TRUE(rb.isSleeping());
    // One step of falling has already moved the body off 5, so the height is captured, not
    // assumed.
    float y = rb.transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(rb.transform().position().y, y);
    rb.setVelocity({1, 0, 0});
    EXPECT_FALSE(rb.isSleeping());
    steps(1);
    EXPECT_GT(rb.transform().position().x, 0.0f);
    rb.sleep();
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(Rigidbodies, ColliderBelongsToTheBodyOnItsOwnObject) {
    auto& s = sphere("s", {0, 0, 0});
    auto& lone = sphere("lone", {5, 0, 0});
    auto& rb = s.gameObject().addComponent<Rigidbody>();
    build();
    EXPECT_EQ(s.attachedRigidbody(), &rb);
    EXPECT_EQ(lone.attachedRigidbody(), nullptr);
    // Destroys the component alone, not its object.
    engine.destroy(rb);
    steps(5);  // the collider stays, static now
    EXPECT_TRUE(s.transform().position() == Vector3(0, 0, 0));
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(Rigidbodies, SettingOneHalfOfThePoseKeepsATransformMoveNotYetStepped) {
    auto& rb = sphere("ball", {0, 0, 0}).gameObject().addComponent<Rigidbody>();
    rb.setUseGravity(false);
    build();
    steps(1);
    const Quaternion turned = Quaternion::euler(0, 90, 0);
    rb.transform().translate({0, 0, 2});
    // The translate above has not been stepped yet. Setting just the rotation must keep the
    // transform's position; writing back the body's old one would return z to 0.
    rb.setRotation(turned);
    EXPECT_NEAR(rb.position().z, 2.0f, 1e-5f);
    EXPECT_NEAR(rb.transform().position().z, 2.0f, 1e-5f);

    rb.transform().setRotation(Quaternion::identity());
    // The same the other way round: the transform's new identity rotation must win over the body's
    // earlier 90 degrees when only the position is set.
    rb.setPosition({1, 0, 2});
    EXPECT_NEAR(Quaternion::angle(rb.rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    steps(1);
    EXPECT_NEAR(rb.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().z, 2.0f, 1e-4f);
}

// A body's object with a trigger, a character controller and two solid colliders, each of a different height: the
// first solid one in component order shapes the body, so the height it rests at tells which. Once that one is
// removed, switched off or made a trigger, the next solid one does.
TEST_F(Rigidbodies, TheFirstSolidColliderInComponentOrderShapesTheBody) {
    enum class Change { None, Removed, SwitchedOff, MadeTrigger };
    struct Case {
        const char* what;
        Change change;
        float restsAt;
    };
    // The box is 0.6 high, so it rests with its origin at 0.3; the solid sphere has radius 0.8 and
    // rests at 0.8. The zone's radius of 2 and the controller's half height of 0.6 would give
    // other heights, so a wrong choice shows.
    const Case cases[] = {{"as built", Change::None, 0.3f},
                          {"box removed", Change::Removed, 0.8f},
                          {"box switched off", Change::SwitchedOff, 0.8f},
                          {"box made a trigger", Change::MadeTrigger, 0.8f}};
    // Spans x from -15 to 45, enough for the bodies at 0, 10, 20 and 30, with its top at y = 0.
    box("floor", {15, -0.5f, 0}, {60, 1, 10});
    struct Built {
        BoxCollider* box;
        Rigidbody* body;
    };
    std::vector<Built> built;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& go = object("body", {10.0f * static_cast<float>(i), 3, 0});
        auto& zone = go.addComponent<SphereCollider>();
        zone.radius = 2.0f;
        zone.setTrigger(true);
        auto& cc = go.addComponent<CharacterController>();
        cc.radius = 0.3f;
        cc.height = 1.2f;
        auto& b = go.addComponent<BoxCollider>();
        b.size = {1, 0.6f, 1};
        go.addComponent<SphereCollider>().radius = 0.8f;
        built.push_back({&b, &go.addComponent<Rigidbody>()});
    }
    build();
    steps(100);
    for (const Built& b : built) EXPECT_NEAR(b.body->transform().position().y, 0.3f, 0.03f) << "before any change";

    for (std::size_t i = 0; i < built.size(); ++i) {
        BoxCollider& b = *built[i].box;
        switch (cases[i].change) {
            case Change::None: break;
            case Change::Removed: engine.destroy(b); break;
            case Change::SwitchedOff: b.setEnabled(false); break;
            case Change::MadeTrigger: b.setTrigger(true); break;
        }
        Transform& t = built[i].body->transform();
        // A fresh fall from 3 makes the second resting height come from the new shape, not from
        // where the body already lay.
        t.setPosition({t.position().x, 3, 0});
    }
    steps(100);
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_NEAR(built[i].body->transform().position().y, cases[i].restsAt, 0.03f) << cases[i].what;
}
