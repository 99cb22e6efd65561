#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

/// Draws the object's MeshFilter mesh with a material (headless: recorded only).
class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;

    bool receivesCallbacks() const override { return false; }
};

}  // namespace platform
