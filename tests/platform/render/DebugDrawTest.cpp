/*
 * Checks when debug shapes are recorded and how long they are kept. A component draws four shapes
 * in every update, and the tests run frames with recording and history switched on or off, then
 * inspect the shared shape list.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"

using namespace platform;

namespace {
// Draws one shape of each kind in a fixed order, so the tests can address them by index.
struct Drawer : Component {
    void onUpdate() override {
        DebugDraw::line({0, 0, 0}, {1, 0, 0}, Color::red);
        DebugDraw::ray({0, 1, 0}, {0, 0, 2}, Color::green);
        DebugDraw::wireSphere({1, 1, 1}, 0.5f, Color::yellow);
        DebugDraw::sphere({2, 2, 2}, 0.25f, Color::white);
    }
};

struct DebugDrawFixture : ::testing::Test {
    Engine e;
    void SetUp() override { e.createObject("d").addComponent<Drawer>(); }
    // The switches are static and outlive the engine, so they are reset to keep one test's
    // settings out of the next.
    void TearDown() override {
        DebugDraw::setEnabled(false);
        DebugDraw::setKeepHistory(false);
    }
};
}  // namespace

TEST_F(DebugDrawFixture, OffByDefaultRecordsNothing) {
    e.runFrames(2, 0.02f);
    EXPECT_TRUE(DebugDraw::shapes().empty());
}

TEST_F(DebugDrawFixture, RecordsOneFrameAtATime) {
    DebugDraw::setEnabled(true);
    e.runFrames(3, 0.02f);
    const auto& s = DebugDraw::shapes();
    // Three frames drew 12 shapes, but only the last frame's four remain.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kind, DebugShape::Kind::Line);
    EXPECT_EQ(s[0].color, Color::red);
    EXPECT_EQ(s[1].kind, DebugShape::Kind::Ray);
    // A ray is stored with its end point, not its direction: (0, 1, 0) + (0, 0, 2).
    EXPECT_EQ(s[1].b, Vector3(0, 1, 2));
    EXPECT_EQ(s[2].kind, DebugShape::Kind::WireSphere);
    EXPECT_EQ(s[2].radius, 0.5f);
    EXPECT_EQ(s[3].kind, DebugShape::Kind::Sphere);
    EXPECT_EQ(s[3].frame, 3);
}

TEST_F(DebugDrawFixture, KeepHistoryAccumulates) {
    DebugDraw::setEnabled(true);
    DebugDraw::setKeepHistory(true);
    e.runFrames(3, 0.02f);
    EXPECT_EQ(DebugDraw::shapes().size(), 12u);
    EXPECT_EQ(DebugDraw::shapes().front().frame, 1);
    DebugDraw::setEnabled(false);
    // A frame with recording off adds nothing and must not drop the history either.
    e.frame(0.02f);
    EXPECT_EQ(DebugDraw::shapes().size(), 12u);
    DebugDraw::clear();
    EXPECT_TRUE(DebugDraw::shapes().empty());
}
