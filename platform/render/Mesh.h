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
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;

    /// One normal per vertex: the area-weighted sum of the front normals of its triangles, normalised
    /// (zero for a vertex on no triangle). Triangles with an index out of range are skipped.
    void recalculateNormals();
    /// Recomputes the axis-aligned box around the vertices (zero size at the origin when there are none).
    void recalculateBounds();
    /// Removes every vertex, triangle, uv and normal, and resets the bounds.
    void clear();

    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

private:
    Vector3 boundsMin_;
    Vector3 boundsMax_;
};

}  // namespace platform
