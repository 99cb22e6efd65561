/*
 * Holds a mesh in the object's local frame and describes it in world terms; the convex flag is
 * read at every computeGeometry call, while setMesh refreshes after both arrays are replaced.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

#include "platform/core/Transform.h"

namespace platform {

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    refresh();
}

Collider::Geometry MeshCollider::computeGeometry() const {
    const Transform& t = transform();
    Geometry g;
    g.kind = convex ? Geometry::Kind::ConvexMesh : Geometry::Kind::TriangleMesh;
    g.center = t.position();
    g.rotation = t.rotation();
    g.scale = t.lossyScale();
    return g;
}

}  // namespace platform
