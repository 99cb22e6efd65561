#pragma once
#include <memory>
#include <string>

#include "platform/render/Shader.h"
#include "platform/ui/Color.h"

namespace platform {

/// Surface settings shared by renderers through std::shared_ptr: a shader, a colour and a name.
class Material {
public:
    /// A white material of that shader (which may be null), named after it.
    explicit Material(std::shared_ptr<Shader> shaderIn);

    /// The shader; may be null.
    std::shared_ptr<Shader> shader;
    /// Main colour.
    Color color = Color::white;
    /// Material name.
    std::string name;
};

}  // namespace platform
