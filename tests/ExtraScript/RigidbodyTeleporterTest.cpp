/*
 * Checks that a RigidbodyTeleporter moves a physics body to a target's pose, and that it leaves
 * the body alone when the target or the body is absent. The fixture builds a crate that drifts and
 * spins in zero gravity and a rotated pad to aim at, so a kept, cleared or changed motion shows in
 * the values read back.
 */
#include <gtest/gtest.h>

#include "ExtraScript/RigidbodyTeleporter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class RigidbodyTeleporterTest : public EngineFixture {
protected:
    RigidbodyTeleporterTest() {
        // Without gravity the crate's velocity stays as set, so the tests can compare it with
        // fixed numbers.
        Physics::setGravity({0, 0, 0});
        auto& crate = make("crate");
        crate.addComponent<SphereCollider>();
        body = &crate.addComponent<Rigidbody>();
        teleporter = &crate.addComponent<RigidbodyTeleporter>();
        target = &make("pad").transform();
        target->setPosition({10, 2, -4});
        target->setRotation(Quaternion::euler(0, 45, 0));
        // This step runs before the velocities are set, so the crate still stands at the origin
        // when a test begins.
        step();
        body->setVelocity({1, 0, 0});
        body->setAngularVelocity({0, 2, 0});
    }
    Rigidbody* body;
    RigidbodyTeleporter* teleporter;
    Transform* target;
};
}  // namespace

TEST_F(RigidbodyTeleporterTest, JumpsToTheTargetPoseAndStops) {
    teleporter->TeleportTo(target);
    EXPECT_TRUE(body->position() == Vector3(10, 2, -4));
    // No step has run since the teleport, so the transform has to be updated in the call itself
    // and not by the next physics step.
    EXPECT_TRUE(body->transform().position() == Vector3(10, 2, -4));
    EXPECT_TRUE(body->rotation() == Quaternion::euler(0, 45, 0));
    EXPECT_TRUE(body->velocity() == Vector3::zero());
    EXPECT_TRUE(body->angularVelocity() == Vector3::zero());
    step(5);
    EXPECT_TRUE(body->position() == Vector3(10, 2, -4));
}

TEST_F(RigidbodyTeleporterTest, KeepsVelocityAndRotationWhenAskedTo) {
    teleporter->resetVelocity = false;
    teleporter->matchRotation = false;
    Quaternion before = body->rotation();
    teleporter->TeleportTo(target);
    EXPECT_TRUE(body->rotation() == before);
    EXPECT_TRUE(body->velocity() == Vector3(1, 0, 0));
    EXPECT_TRUE(body->angularVelocity() == Vector3(0, 2, 0));
    step(50);
    // At speed 1, fifty steps of kDt add 50 * kDt to x = 10.
    EXPECT_NEAR(body->position().x, 10.0f + 50 * kDt, 0.05f) << "goes on moving from the new place";
}

TEST_F(RigidbodyTeleporterTest, SleepingBodyIsAwakeAfterwards) {
    body->sleep();
    ASSERT_TRUE(body->isSleeping());
    teleporter->TeleportTo(target);
    EXPECT_FALSE(body->isSleeping());
}

TEST_F(RigidbodyTeleporterTest, AbsentTargetWarnsAndLeavesTheBody) {
    Vector3 at = body->position();
    teleporter->TeleportTo(nullptr);
    auto& doomed = make("doomed").transform();
    engine.destroy(doomed.gameObject());
    // A destroyed target is treated like a null one and gives the same warning.
    teleporter->TeleportTo(&doomed);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Teleport target is NULL!", "Teleport target is NULL!"}));
    EXPECT_TRUE(body->position() == at);
    EXPECT_TRUE(body->velocity() == Vector3(1, 0, 0));
}

TEST_F(RigidbodyTeleporterTest, ObjectWithoutABodyWarnsAndChangesNothing) {
    auto& bare = make("bare");
    auto& t = bare.addComponent<RigidbodyTeleporter>();
    step();
    t.TeleportTo(target);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"RigidbodyTeleporter: 'bare' has no Rigidbody; the teleport is skipped."});
    // The pad is at (10, 2, -4), so moving the bare transform instead of a body would show here.
    EXPECT_TRUE(bare.transform().position() == Vector3::zero());
}
