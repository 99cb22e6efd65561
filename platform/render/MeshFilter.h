#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Holds the mesh that the object's MeshRenderer (and a mesh collider) use.
class MeshFilter : public Component {
public:
    /// The mesh; may be null.
    std::shared_ptr<Mesh> sharedMesh;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
