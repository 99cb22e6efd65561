#include "platform/physics/PhysicsScene.h"

using namespace platform;

using CharacterControllers = PhysicsScene;

TEST_F(CharacterControllers, StandsOnTheFloor) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& cc = object("player", {0, 3, 0}).addComponent<CharacterController>();
    build();
    for (int i = 0; i < 60; ++i) {
        cc.move({0, -10.0f * kStep, 0});
        steps(1);
    }
    EXPECT_TRUE(cc.isGrounded());
    float y = cc.transform().position().y;
    EXPECT_GT(y, 1.0f);  // capsule bottom above the floor top
    EXPECT_LT(y, 1.0f + cc.skinWidth + 0.02f);
    cc.move({0.1f, -0.2f, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().x, 0.1f, 1e-3f);
    EXPECT_NEAR(cc.transform().position().y, y, 0.02f);
}

TEST_F(CharacterControllers, SlidesAlongAWall) {
    box("wall", {2, 0, 0}, {1, 10, 40});  // face at x = 1.5
    auto& cc = object("player", {0, 0, 0}).addComponent<CharacterController>();
    build();
    for (int i = 0; i < 40; ++i) {
        CollisionFlags f = cc.move(Vector3(1, 0, 1) * 0.1f);
        if (i > 20) {
            EXPECT_TRUE(hasFlag(f, CollisionFlags::Sides));
        }
    }
    Vector3 p = cc.transform().position();
    EXPECT_LE(p.x, 1.0f);
    EXPECT_GT(p.x, 1.0f - cc.skinWidth - 0.02f);
    EXPECT_GT(p.z, 3.5f);  // the blocked part of the motion does not stop the rest
    EXPECT_FALSE(cc.isGrounded());
}

TEST_F(CharacterControllers, ClimbsALowStep) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    box("step", {0, 0.1f, 5.5f}, {4, 0.2f, 8});  // a 0.2 high ledge from z = 1.5
    auto& cc = object("player", {0, 1.05f, 0}).addComponent<CharacterController>();
    build();
    for (int i = 0; i < 40; ++i) cc.move({0, -0.05f, 0.1f});
    Vector3 p = cc.transform().position();
    EXPECT_GT(p.z, 3.5f);
    EXPECT_GT(p.y, 1.15f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllers, SwitchedOffDoesNotMoveAndIsNotAQueryTarget) {
    auto& cc = object("player", {0, 0, 0}).addComponent<CharacterController>();
    box("crate", {3, 0, 0});
    build();
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    cc.setEnabled(false);
    EXPECT_EQ(cc.move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(cc.transform().position() == Vector3(0, 0, 0));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST_F(CharacterControllers, PushesOutOfAnOverlap) {
    box("crate", {0.8f, 0, 0});  // overlaps the capsule by 0.2
    auto& cc = object("player", {0, 0, 0}).addComponent<CharacterController>();
    build();
    cc.move({0, 0, 0.01f});
    EXPECT_LE(cc.transform().position().x, -0.19f);
}

// A controller and a dynamic body on one object: they must not push each other; the body still simulates.
TEST_F(CharacterControllers, WithADynamicBodyOnItsObjectMovesOnlyWhereItIsTold) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& go = object("player", {0, 1.0f, 0});
    auto& cc = go.addComponent<CharacterController>();
    auto& rb = go.addComponent<Rigidbody>();
    go.addComponent<CapsuleCollider>();
    build();
    for (int i = 0; i < 100; ++i) {
        cc.move({0, 0, 3.0f * kStep});
        steps(1);
    }
    Vector3 p = go.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 0.02f);
    EXPECT_NEAR(p.z, 6.0f, 0.02f);
    EXPECT_LT(rb.velocity().magnitude(), 0.01f);

    rb.setVelocity({0, 5, 0});
    steps(10);
    EXPECT_GT(go.transform().position().y, 1.5f);  // gravity and the body's velocity still move the object
}

// What the character carries moves with it: a solid collider held in front must not slow it, at any step size.
TEST_F(CharacterControllers, ACarriedColliderNeverBlocksIt) {
    auto& go = object("player", {0, 1, 0});
    auto& cc = go.addComponent<CharacterController>();
    auto& held = box("held", {0, 1, 0.8f}, {0.6f, 0.6f, 0.6f});  // 0.3 m in front of the capsule
    held.gameObject().addComponent<Rigidbody>().setKinematic(true);
    held.transform().setParent(&go.transform(), true);
    auto& post = box("post", {0, 1, 3.0f}, {0.4f, 2, 0.4f});
    build();
    cc.move({0, 0, 0.5f});
    EXPECT_NEAR(go.transform().position().z, 0.5f, 1e-3f);
    cc.move({0, 0, 5.0f});
    // The post stops the capsule itself; the box passes into it, as it is only carried.
    EXPECT_NEAR(go.transform().position().z, post.transform().position().z - 0.2f - cc.radius, cc.skinWidth + 0.02f);
}
