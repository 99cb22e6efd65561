/*
 * Checks stored line points, built-in shader lookup, and the normals and bounds derived from mesh
 * data, without drawing anything. The line renderer is a component, so its tests first build an
 * Engine and a named object, whose name then appears in the warnings. The mesh tests fill the
 * public vertex and triangle lists and must call a recalculation before they read what it derives.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

using namespace platform;

TEST(LineRenderer, CountAndPositions) {
    Engine e;
    auto& lr = e.createObject("rope").addComponent<LineRenderer>();
    lr.setPositionCount(3);
    EXPECT_EQ(lr.positionCount(), 3);
    EXPECT_EQ(lr.getPosition(2), Vector3::zero());
    lr.setPosition(1, {1, 2, 3});
    EXPECT_EQ(lr.getPosition(1), Vector3(1, 2, 3));
    // The buffer address is kept to show that setting an equal or smaller count reuses the storage
    // and leaves the remaining points as they were.
    const Vector3* storage = lr.positions().data();
    lr.setPositionCount(3);
    lr.setPositionCount(2);
    EXPECT_EQ(lr.positions().data(), storage);
    EXPECT_EQ(lr.getPosition(1), Vector3(1, 2, 3));

    Vector3 pts[]{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    lr.setPositions(pts, 4);
    ASSERT_EQ(lr.positionCount(), 4);
    EXPECT_EQ(lr.positions()[3], Vector3(0, 3, 0));
    // A negative count is taken as 0 and does not turn into a huge unsigned size.
    lr.setPositionCount(-2);
    EXPECT_EQ(lr.positionCount(), 0);
}

TEST(LineRenderer, OutOfRangeIndexWarns) {
    Engine e;
    auto& lr = e.createObject("rope").addComponent<LineRenderer>();
    lr.setPositionCount(2);
    LogCapture log;
    lr.setPosition(2, {1, 1, 1});
    EXPECT_EQ(lr.getPosition(-1), Vector3::zero());
    std::vector<std::string> want{"[LineRenderer] 'rope': setPosition index 2 is outside the 2 positions.",
                                  "[LineRenderer] 'rope': getPosition index -1 is outside the 2 positions."};
    EXPECT_EQ(log.warnings(), want);
    // Neither refused call may change anything: the count does not grow to take index 2, and both
    // points are still zero.
    EXPECT_EQ(lr.positions(), std::vector<Vector3>(2));
}

TEST(Shader, BuiltInTableOnly) {
    auto s = Shader::find("Sprites/Default");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "Sprites/Default");
    EXPECT_EQ(Shader::find("Sprites/Default"), s);
    EXPECT_TRUE(Shader::find("Legacy Shaders/Particles/Alpha Blended Premultiply"));
    EXPECT_FALSE(Shader::find(""));
    EXPECT_FALSE(Shader::find("Custom/Nope"));
    Material m(Shader::find("Unlit/Color"));
    EXPECT_EQ(m.shader->name(), "Unlit/Color");
    EXPECT_EQ(m.color, Color::white);
}

TEST(Mesh, QuadNormalsFaceTheViewerOfItsClockwiseSide) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};  // clockwise seen from -z
    // The first triangle has edges (0,1,0) and (1,1,0) from vertex 0; their cross product is
    // (0,0,-1), so the normal points to the side from which the order looks clockwise.
    m.recalculateNormals();
    ASSERT_EQ(m.normals.size(), 4u);
    for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3(0, 0, -1));
    m.recalculateBounds();
    EXPECT_EQ(m.boundsMin(), Vector3(0, 0, 0));
    EXPECT_EQ(m.boundsMax(), Vector3(1, 1, 0));
    m.clear();
    EXPECT_TRUE(m.vertices.empty() && m.triangles.empty() && m.normals.empty());
}

TEST(Mesh, SharedVertexNormalIsAreaWeighted) {
    Mesh m;
    // A large face in the xy plane and a small one in the yz plane share vertices 0 and 1.
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {0, 0, 1}, {0, 0, 99}};
    m.triangles = {0, 1, 2, 0, 3, 1, 0, 1, 7};  // the last one is out of range and skipped
    m.recalculateNormals();
    // A cross product is as long as twice the triangle's area: here (0,0,-4) and (-1,0,0). Their
    // sum (-1,0,-4) leans towards the large face, whereas averaged unit normals would give equal
    // parts.
    Vector3 big = Vector3::cross(m.vertices[1] - m.vertices[0], m.vertices[2] - m.vertices[0]);
    Vector3 small = Vector3::cross(m.vertices[3] - m.vertices[0], m.vertices[1] - m.vertices[0]);
    EXPECT_EQ(m.normals[0], (big + small).normalized());
    EXPECT_EQ(m.normals[2], big.normalized());
    // No accepted triangle uses vertex 4, so its sum stays zero and must come out as zero, not as
    // NaN.
    EXPECT_EQ(m.normals[4], Vector3::zero());
}
