#pragma once
#include <memory>
#include <string>

namespace platform {

/// A named shader from the built-in table; headless, so the name is all it carries.
class Shader {
public:
    /// A shader of that name (Shader::find gives the shared built-in ones).
    explicit Shader(std::string name) : name_(std::move(name)) {}
    /// Its name.
    const std::string& name() const { return name_; }

    /// The shared shader of that name from the built-in table ("Sprites/Default", "Unlit/Color", "Standard",
    /// "Legacy Shaders/Particles/Alpha Blended Premultiply"); null for an empty or unknown name.
    static std::shared_ptr<Shader> find(const std::string& name);

private:
    std::string name_;
};

}  // namespace platform
