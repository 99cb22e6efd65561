/*
 * Derives a mesh's normals and bounds from its vertices and triangles. Neither follows edits by
 * itself, so callers rerun the matching function after changing the data.
 */
#include "platform/render/Mesh.h"

namespace platform {

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const int n = static_cast<int>(vertices.size());
    // Steps by whole triangles and ignores leftover indices: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        // A triangle with an index outside the vertices is skipped whole, before any element is
        // read.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        const Vector3& a = vertices[static_cast<std::size_t>(ia)];
        const Vector3& b = vertices[static_cast<std::size_t>(ib)];
        const Vector3& c = vertices[static_cast<std::size_t>(ic)];
        // Twice the area along the front normal: larger faces weigh more.
        Vector3 face = Vector3::cross(b - a, c - a);
        normals[static_cast<std::size_t>(ia)] += face;
        normals[static_cast<std::size_t>(ib)] += face;
        normals[static_cast<std::size_t>(ic)] += face;
    }
    // Normalizing last preserves the area weighting while the faces are summed.
    for (Vector3& v : normals) v.normalize();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = Vector3::zero();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    boundsMin_ = boundsMax_ = vertices.front();
    for (const Vector3& v : vertices) {
        boundsMin_ = Vector3::min(boundsMin_, v);
        boundsMax_ = Vector3::max(boundsMax_, v);
    }
}

void Mesh::clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    normals.clear();
    boundsMin_ = boundsMax_ = Vector3::zero();
}

}  // namespace platform
