#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {

/// Triangle mesh data shared through std::shared_ptr. Triangles list vertex indices, three per triangle,
/// clockwise when seen from the front (left-handed).
class Mesh {
public:
    /// Mesh name.
    std::string name;
    /// Vertex positions in the object's local space.
    std::vector<Vector3> vertices;
    /// Vertex indices, three per triangle.
    std::vector<int> triangles;
    /// Texture coordinates, one per vertex when set.
    std::vector<Vector2> uv;
    /// Unit normals, one per vertex when set.
    std::vector<Vector3> normals;

    /// One normal per vertex: the area-weighted sum of the front normals of its triangles, normalised
    /// (zero for a vertex on no triangle). Triangles with an index out of range are skipped.
    void recalculateNormals();
    /// Recomputes the axis-aligned box around the vertices (zero size at the origin when there are none).
    void recalculateBounds();
    /// Removes every vertex, triangle, uv and normal, and resets the bounds.
    void clear();

    /// Low corner of the box of the last recalculateBounds.
    Vector3 boundsMin() const { return boundsMin_; }
    /// High corner of the box of the last recalculateBounds.
    Vector3 boundsMax() const { return boundsMax_; }

private:
    Vector3 boundsMin_;
    Vector3 boundsMax_;
};

}  // namespace platform
