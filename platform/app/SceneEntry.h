#pragma once
#include <functional>
#include <string>

namespace platform {

class Engine;

/// One scene of the build list: its name and the function that builds its objects.
struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;
};

}  // namespace platform
