#include "platform/render/Shader.h"

#include <array>

namespace platform {

std::shared_ptr<Shader> Shader::find(const std::string& name) {
    // One instance per name, so materials of the same shader compare equal by pointer.
    static const std::array<std::shared_ptr<Shader>, 4> table{
        std::make_shared<Shader>("Sprites/Default"),
        std::make_shared<Shader>("Unlit/Color"),
        std::make_shared<Shader>("Standard"),
        std::make_shared<Shader>("Legacy Shaders/Particles/Alpha Blended Premultiply"),
    };
    for (const auto& s : table)
        if (s->name() == name) return s;
    return nullptr;
}

}  // namespace platform
