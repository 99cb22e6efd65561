#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

/// Draws the object's MeshFilter mesh with a material (headless: recorded only).
class MeshRenderer : public Component {
public:
    /// Material shared with other renderers; may be null.
    std::shared_ptr<Material> sharedMaterial;

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
