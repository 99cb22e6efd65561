/*
 * Exercises a knock-back obstacle check on a real engine, driving it through its public calls and
 * watching it from outside. The fixture counts hit events in one counter and reads the casts back
 * as red debug rays, so the cast's start, direction and number per frame can be checked. Each test
 * builds the enemy first, then usually places a wall and steps a frame before starting the check.
 * Starting casts at once, and later steps repeat the cast until a hit, a stop or a deactivation
 * ends it.
 */
#include "ExtraScript/KnockBackCheck.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/DebugDraw.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
constexpr int kObstacleLayer = 8;

class KnockBackCheckTest : public EngineFixture {
protected:
    GameObject* enemy = nullptr;
    KnockBackCheck* check = nullptr;
    int hits = 0;

    // Debug drawing is the sole view these tests have of the casts, and the switch is static, so
    // TearDown turns it off again for whatever runs next.
    void SetUp() override { DebugDraw::setEnabled(true); }
    void TearDown() override { DebugDraw::setEnabled(false); }

    // An enemy at the origin facing +z; with a body when asked.
    void build(bool withBody = false) {
        enemy = &make("Enemy");
        if (withBody) {
            enemy->addComponent<SphereCollider>().radius = 0.3f;
            enemy->addComponent<Rigidbody>().setUseGravity(false);
        }
        check = &enemy->addComponent<KnockBackCheck>();
        check->obstacleLayer = LayerMask::of(kObstacleLayer);
        check->onHitObstacle.addListener([this] { ++hits; });
        step();
    }
    GameObject& obstacle(const Vector3& at) {
        auto& wall = make("Wall");
        wall.setLayer(kObstacleLayer);
        wall.transform().setPosition(at);
        wall.addComponent<BoxCollider>();
        return wall;
    }
    // Casts drawn this frame (each cast draws one red ray).
    std::vector<DebugShape> casts() const {
        std::vector<DebugShape> out;
        for (const auto& s : DebugDraw::shapes())
            if (s.color == Color::red) out.push_back(s);
        return out;
    }
};
}  // namespace

TEST_F(KnockBackCheckTest, ObstacleBehindRaisesTheEventOnceAndTheCheckEnds) {
    build();
    obstacle({0, 0.5f, -1.9f});  // its face 1.4 behind: met within 1.2 of travel by a 0.4 sphere
    step();
    // No step follows before the expectations: the first cast happens inside StartChecking. The
    // sphere touches the wall after 1.4 - 0.4 = 1.0 of its 1.2 travel.
    check->StartChecking();
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(check->checking());
    step(3);
    EXPECT_TRUE(casts().empty());
    EXPECT_EQ(hits, 1);
    check->StartChecking();
    EXPECT_EQ(hits, 2);
}

TEST_F(KnockBackCheckTest, ObstacleOutOfReachIsNotMet) {
    build();
    obstacle({0, 0.5f, -2.15f});  // its face 1.65 behind, just past 1.2 + 0.4
    step();
    // Contact would need 1.65 - 0.4 = 1.25 of travel, 0.05 more than the cast has, so the check
    // stays running.
    check->StartChecking();
    step(2);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(check->checking());
}

TEST_F(KnockBackCheckTest, CastRunsAgainstTheVelocityOnlyAboveATenthOfAUnitPerSecond) {
    struct Case {
        float speed;
        Vector3 expectedDirection;
    };
    // The limit is exclusive: at exactly 0.1 the cast still goes straight back along -z, while
    // 0.11 along +x turns it to -x.
    for (const Case& c : {Case{0.1f, {0, 0, -1}}, Case{0.11f, {-1, 0, 0}}}) {
        build(true);
        enemy->getComponent<Rigidbody>()->setVelocity({c.speed, 0, 0});
        check->StartChecking();
        auto drawn = casts();
        ASSERT_EQ(drawn.size(), 1u) << c.speed;
        // The ray is as long as the cast's travel, so dividing by 1.2 gives a unit direction.
        Vector3 dir = (drawn[0].b - drawn[0].a) / 1.2f;
        EXPECT_NEAR(dir.x, c.expectedDirection.x, 1e-4f) << c.speed;
        EXPECT_NEAR(dir.z, c.expectedDirection.z, 1e-4f) << c.speed;
        // The old enemy must go before the next case, otherwise its running check would draw a
        // second ray.
        engine.destroy(*enemy);
        step();
    }
}

TEST_F(KnockBackCheckTest, CastStartsHalfAUnitAboveTheObjectOrAtCheckOrigin) {
    build();
    enemy->transform().setPosition({2, 1, 3});
    check->StartChecking();
    ASSERT_EQ(casts().size(), 1u);
    EXPECT_TRUE(casts()[0].a == Vector3(2, 1.5f, 3));
    auto& origin = make("Origin");
    origin.transform().setPosition({7, 7, 7});
    check->checkOrigin = &origin.transform();
    // The origin is assigned while the check runs and the very next cast uses it, as it stands and
    // without the half-unit lift.
    step();
    ASSERT_EQ(casts().size(), 1u);
    EXPECT_TRUE(casts()[0].a == Vector3(7, 7, 7));
}

TEST_F(KnockBackCheckTest, StartWhileCheckingNeitherRestartsNorAddsACast) {
    build();
    check->StartChecking();
    EXPECT_TRUE(check->callOperation("StartChecking"));
    step();
    EXPECT_EQ(casts().size(), 1u);
}

TEST_F(KnockBackCheckTest, StopEndsTheCheckAndAFreshCheckCanFireAgain) {
    build();
    check->StopChecking();  // idle: nothing
    check->StartChecking();
    EXPECT_TRUE(check->callOperation("StopChecking"));
    step();
    EXPECT_TRUE(casts().empty());
    obstacle({0, 0.5f, -1.5f});
    step();
    check->StartChecking();
    EXPECT_EQ(hits, 1);
}

TEST_F(KnockBackCheckTest, CheckStoppedByDeactivationDoesNotBlockTheNextOne) {
    build();
    check->StartChecking();
    // Deactivation must also clear the checking state, because a start during a check is ignored
    // and a stale state would block every later one.
    enemy->setActive(false);
    EXPECT_FALSE(check->checking());
    enemy->setActive(true);
    check->StartChecking();
    EXPECT_TRUE(check->checking());
    step();
    EXPECT_EQ(casts().size(), 1u);
}

TEST_F(KnockBackCheckTest, RestartInTheFrameAfterAnImmediateHitRunsOneCastAFrame) {
    build();
    auto& wall = obstacle({0, 0.5f, -1.5f});
    step();
    check->StartChecking();
    ASSERT_EQ(hits, 1);
    engine.destroy(wall);
    step();
    check->StartChecking();  // the first check's routine still winds down this frame
    step();
    EXPECT_EQ(casts().size(), 1u);
}
