/*
 * Checks the tube mesh that a wire generator builds between two transforms: vertex counts, ring
 * positions, index order, winding, sag and the inputs it refuses. The fixture creates both end
 * points and the generator, and a test changes the fields it cares about, calls GenerateWire() and
 * reads the result through mesh(). Vertices are stored ring by ring, so vertex j of ring i has
 * index i * radialSegments + j, which the tests rely on throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExtraScript/WireGenerator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class WireGeneratorTest : public EngineFixture {
protected:
    WireGeneratorTest() {
        start = &make("start").transform();
        end = &make("end").transform();
        wire = &make("wire").addComponent<WireGenerator>();
        wire->startPoint = start;
        wire->endPoint = end;
        // The end points are assigned before this first frame, so the component already finds them
        // when it runs.
        step();
    }
    // Dereferences the filter and its mesh unchecked, so call it after a successful
    // GenerateWire().
    const Mesh& mesh() const { return *wire->gameObject().getComponent<MeshFilter>()->sharedMesh; }
    static void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    Transform* start;
    Transform* end;
    WireGenerator* wire;
};
}  // namespace

// The fixture adds nothing but the generator, so the filter and the renderer must come along with
// it.
TEST_F(WireGeneratorTest, ObjectCarriesAFilterAndARenderer) {
    EXPECT_NE(wire->gameObject().getComponent<MeshFilter>(), nullptr);
    EXPECT_NE(wire->gameObject().getComponent<MeshRenderer>(), nullptr);
}

TEST_F(WireGeneratorTest, DefaultsGiveSixteenRingsOfSix) {
    end->setPosition({4, 1, 3});
    wire->GenerateWire();
    const Mesh& m = mesh();
    EXPECT_EQ(m.name, "ProceduralWire");
    // 15 length segments need 16 rings, and 16 * 6 gives 96 vertices. The 15 gaps hold 6 quads of
    // 6 indices each, which makes 540.
    EXPECT_EQ(m.vertices.size(), 96u);
    EXPECT_EQ(m.uv.size(), 96u);
    EXPECT_EQ(m.normals.size(), 96u);
    EXPECT_EQ(m.triangles.size(), 540u);
    for (int i = 0; i <= 15; ++i) {
        for (int j = 0; j < 6; ++j) {
            Vector2 uv = m.uv[static_cast<std::size_t>(i * 6 + j)];
            // u stops at 5/6, since a ring has no extra vertex at u = 1; the last quad goes back
            // to the first vertex of the ring.
            EXPECT_FLOAT_EQ(uv.x, static_cast<float>(j) / 6.0f);
            EXPECT_FLOAT_EQ(uv.y, static_cast<float>(i) / 15.0f);
        }
    }
}

TEST_F(WireGeneratorTest, StraightWireHasFixedRingFramesIndexOrderAndInwardWinding) {
    end->setPosition({0, 0, 10});
    wire->sag = 0;
    wire->radius = 0.5f;
    wire->radialSegments = 4;
    wire->lengthSegments = 5;
    wire->GenerateWire();
    const Mesh& m = mesh();
    const int R = 4, L = 5;
    for (int i = 0; i <= L; ++i) {
        for (int j = 0; j < R; ++j) {
            float angle = static_cast<float>(j) / R * 3.1415927f * 2.0f;
            expectNear(m.vertices[static_cast<std::size_t>(i * R + j)],
                       {0.5f * std::cos(angle), 0.5f * std::sin(angle), 10.0f * static_cast<float>(i) / L});
        }
    }
    // The first quad joins vertices 0 and 1 of ring 0 to 4 and 5 of ring 1, as two triangles that
    // share the edge from 1 to 4.
    EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 6), (std::vector<int>{0, 4, 1, 1, 4, 5}));
    // The closing quad of the first gap wraps back to vertex 0.
    EXPECT_EQ(std::vector<int>(m.triangles.begin() + 18, m.triangles.begin() + 24), (std::vector<int>{3, 7, 0, 0, 7, 4}));
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[static_cast<std::size_t>(m.triangles[t])];
        Vector3 b = m.vertices[static_cast<std::size_t>(m.triangles[t + 1])];
        Vector3 c = m.vertices[static_cast<std::size_t>(m.triangles[t + 2])];
        // For the first triangle a = (0.5, 0, 0), b = (0.5, 0, 2) and c = (0, 0.5, 0). The normal
        // is (-1, -1, 0) and the centre lies at about (0.33, 0.17, 0.67), so the dot product with
        // the direction to the axis is 0.5, which is positive and therefore inward.
        Vector3 n = Vector3::cross(b - a, c - a);
        Vector3 centre = (a + b + c) / 3.0f;
        Vector3 towardAxis{-centre.x, -centre.y, 0};
        EXPECT_GT(Vector3::dot(n, towardAxis), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(WireGeneratorTest, MiddleRingSitsHalfTheSagBelowTheMidpoint) {
    start->setPosition({0, 3, 0});
    end->setPosition({6, 1, 0});
    wire->lengthSegments = 2;
    wire->radialSegments = 8;
    wire->GenerateWire();
    Vector3 centre;
    // Two length segments give three rings, and the middle one starts at index 8. Eight evenly
    // spaced points around a circle average to its centre, so the radius drops out.
    for (int j = 0; j < 8; ++j) centre += mesh().vertices[static_cast<std::size_t>(8 + j)];
    centre /= 8.0f;
    // The midpoint of the ends is (3, 2, 0). The sag keeps its default here, and the expected drop
    // is 0.75.
    expectNear(centre, {3, 2 - 0.75f, 0});
}

TEST_F(WireGeneratorTest, VerticesAreInTheGeneratorsLocalSpace) {
    end->setPosition({0, 0, 10});
    wire->sag = 0;
    wire->transform().setPosition({0, 0, 5});
    wire->transform().setLocalScale({2, 2, 2});
    wire->GenerateWire();
    const Mesh& m = mesh();
    // The world point (0.05, 0, 0) minus the position (0, 0, 5), divided by the scale 2, gives
    // (0.025, 0, -2.5).
    expectNear(m.vertices.front(), {0.025f, 0, -2.5f});
    expectNear(m.vertices.back(), wire->transform().inverseTransformPoint(
                                      {0.05f * std::cos(5.0f / 6 * 6.2831855f), 0.05f * std::sin(5.0f / 6 * 6.2831855f), 10}));
}

TEST_F(WireGeneratorTest, CoincidentEndsCollapseEveryRingOntoItsCentre) {
    start->setPosition({1, 1, 1});
    end->setPosition({1, 1, 1});
    wire->sag = 0;
    wire->GenerateWire();
    // With no direction between the ends, the ring offsets must come out as zero. A NaN from
    // normalising a zero vector would fail these comparisons.
    for (const Vector3& v : mesh().vertices) expectNear(v, {1, 1, 1});
}

TEST_F(WireGeneratorTest, WireAlongWorldRightUsesTheUpFallback) {
    end->setPosition({10, 0, 0});
    wire->sag = 0;
    wire->radialSegments = 4;
    wire->GenerateWire();
    // f = right, so a1 = normalise(right x up) = forward and a2 = a1 x f = up.
    expectNear(mesh().vertices[0], {0, 0.05f, 0});
    expectNear(mesh().vertices[1], {0, 0, 0.05f});
}

TEST_F(WireGeneratorTest, MissingEndOrBadCountsWarnAndKeepTheMesh) {
    end->setPosition({0, 0, 10});
    wire->GenerateWire();
    auto before = wire->gameObject().getComponent<MeshFilter>()->sharedMesh;
    wire->endPoint = nullptr;
    wire->GenerateWire();
    // The end point is put back so that the segment count is the one thing wrong in the next call,
    // and each call logs its own warning.
    wire->endPoint = end;
    wire->lengthSegments = 0;
    wire->GenerateWire();
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "WireGenerator: Start or End point is not assigned.",
                                  "WireGenerator: radialSegments and lengthSegments must be at least 1; the mesh is unchanged.",
                              }));
    // Compares which mesh object is shared, so replacing it with an equal copy would fail too.
    EXPECT_EQ(wire->gameObject().getComponent<MeshFilter>()->sharedMesh, before);
}
