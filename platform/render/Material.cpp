/*
 * Names a new material after its shader, leaving the name empty when there is none.
 */
#include "platform/render/Material.h"

namespace platform {

Material::Material(std::shared_ptr<Shader> shaderIn) : shader(std::move(shaderIn)) {
    // Reads the member because shaderIn has already been moved from.
    if (shader) name = shader->name();
}

}  // namespace platform
