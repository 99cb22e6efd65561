#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

/// A collider made from a triangle mesh in the object's local frame: its convex hull when `convex` is set,
/// the triangles themselves otherwise (rays hit front faces only; closest point gives the query point back).
class MeshCollider : public Collider {
public:
    /// Use the convex hull of the vertices.
    bool convex = false;

    /// Sets the mesh (vertices and index triples); a registered collider rebuilds its shape at once.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    Geometry computeGeometry() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace platform
