/*
 * Builds a tube mesh along a sagging curve between two points. GenerateWire checks its inputs,
 * places a ring of vertices at each step along the curve, joins neighbouring rings with triangles
 * and gives the mesh to the object's MeshFilter. The mesh is a snapshot: moving an end point
 * changes nothing until GenerateWire runs again.
 */
#include "ExtraScript/WireGenerator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using platform::Vector3;

namespace {
Vector3 normalizedCross(const Vector3& a, const Vector3& b) { return Vector3::cross(a, b).normalized(); }
}  // namespace

void WireGenerator::onCreate() { requireRenderComponents(); }

void WireGenerator::requireRenderComponents() {
    if (!getComponent<platform::MeshFilter>()) gameObject().addComponent<platform::MeshFilter>();
    if (!getComponent<platform::MeshRenderer>()) gameObject().addComponent<platform::MeshRenderer>();
}

// A quadratic Bezier curve whose control point lies sag below the midpoint of the ends. The curve
// drops only half as far: with a sag of 2 the middle hangs 1 unit below the straight line. Both
// points must be set, which GenerateWire checks first.
Vector3 WireGenerator::CalculateCatenaryPoint(float t) const {
    Vector3 p0 = startPoint->position();
    Vector3 p2 = endPoint->position();
    Vector3 c = (p0 + p2) / 2.0f + Vector3(0, -sag, 0);
    float u = 1.0f - t;
    return p0 * (u * u) + c * (2.0f * u * t) + p2 * (t * t);
}

// Takes the direction from two nearby curve points. Clamping makes the difference one-sided at the
// ends, so t = 0 compares 0.01 with 0. Coinciding points give a zero vector instead of a division
// by zero.
Vector3 WireGenerator::CalculateForward(float t) const {
    Vector3 d = CalculateCatenaryPoint(platform::Mathf::clamp01(t + 0.01f)) -
                CalculateCatenaryPoint(platform::Mathf::clamp01(t - 0.01f));
    float len = d.magnitude();
    return len > 0.00001f ? d / len : Vector3::zero();
}

void WireGenerator::GenerateWire() {
    if (!startPoint || !endPoint) {
        platform::Log::warning("WireGenerator: Start or End point is not assigned.");
        return;
    }
    const int R = radialSegments;
    const int L = lengthSegments;
    // Below one side or one segment there is no tube (and t = i / L would divide by zero).
    if (R < 1 || L < 1) {
        platform::Log::warning("WireGenerator: radialSegments and lengthSegments must be at least 1; the mesh is unchanged.");
        return;
    }
    // Repeated here because the MeshFilter is used unchecked at the end, and this call may come
    // without onCreate having added it.
    requireRenderComponents();
    wireMesh = std::make_shared<platform::Mesh>();
    wireMesh->name = "ProceduralWire";

    const auto ringCount = static_cast<std::size_t>(L + 1);
    const auto sides = static_cast<std::size_t>(R);
    std::vector<Vector3> vertices(sides * ringCount);
    std::vector<platform::Vector2> uv(sides * ringCount);
    std::vector<int> triangles(6 * sides * static_cast<std::size_t>(L));
    const platform::Transform& self = transform();

    for (int i = 0; i <= L; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(L);
        Vector3 p = CalculateCatenaryPoint(t);
        Vector3 f = CalculateForward(t);
        // A fixed reference axis, not carried from ring to ring.
        Vector3 a1 = normalizedCross(f, Vector3::right());
        // A wire running along the X axis is parallel to the first reference, so the cross product
        // vanishes and the up axis takes over.
        if (a1.sqrMagnitude() < 0.001f) a1 = normalizedCross(f, Vector3::up());
        Vector3 a2 = normalizedCross(a1, f);
        for (int j = 0; j < R; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(R);
            float angle = u * 3.1415927f * 2.0f;
            Vector3 world = p + (a2 * std::cos(angle) + a1 * std::sin(angle)) * radius;
            auto v = static_cast<std::size_t>(i * R + j);
            // Mesh vertices are local to the object, so the world position is converted back
            // through its transform.
            vertices[v] = self.inverseTransformPoint(world);
            uv[v] = {u, t};
        }
    }

    std::size_t e = 0;
    for (int i = 0; i < L; ++i) {
        for (int k = 0; k < R; ++k) {
            // The last side joins the first again, closing the tube without extra vertices. With R
            // = 4, i = 0 and k = 3, the corners are 3, 7, 0 and 4, giving triangles 3, 7, 0 and 0,
            // 7, 4.
            int kn = k < R - 1 ? k + 1 : 0;
            int a = i * R + k, b = (i + 1) * R + k, c = i * R + kn, d = (i + 1) * R + kn;
            triangles[e++] = a;
            triangles[e++] = b;
            triangles[e++] = c;
            triangles[e++] = c;
            triangles[e++] = b;
            triangles[e++] = d;
        }
    }

    wireMesh->vertices = std::move(vertices);
    wireMesh->triangles = std::move(triangles);
    wireMesh->uv = std::move(uv);
    // Normals are derived from the vertices and triangles, so both must be in place first.
    wireMesh->recalculateNormals();
    getComponent<platform::MeshFilter>()->sharedMesh = wireMesh;
}

bool WireGenerator::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<WireGenerator, 1> ops{{{{"GenerateWire", &WireGenerator::GenerateWire}}}};
    return ops.call(this, name);
}
