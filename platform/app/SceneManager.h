#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/app/SceneEntry.h"

namespace platform {

class Engine;

/// Scenes of the current engine. A load is a single load: every object not marked persistent is destroyed, then
/// the new scene is built inside an engine batch (all its creation steps before any start step). Requested during
/// a frame it happens at the frame's end; outside a frame at once. Main thread only.
class SceneManager {
public:
    /// Sets the build list (index 0 first).
    static void setBuildList(std::vector<SceneEntry> list);
    /// Loads the first scene of that name in the build list; an unknown name logs a warning and changes nothing.
    static void loadScene(const std::string& name);
    /// Loads the scene at that build index; an index outside the list logs a warning and changes nothing.
    static void loadScene(int buildIndex);
    /// Loads a scene that is not in the build list; its build index reads -1.
    static void loadSceneOutsideList(const std::string& name, std::function<void(Engine&)> build);
    /// Name of the scene loaded last ("" before any load).
    static std::string activeSceneName();
    /// Build index of the scene loaded last; -1 before any load and for a scene outside the list.
    static int activeSceneBuildIndex();
    /// Number of scenes in the build list.
    static int sceneCountInBuildSettings();
    /// True while a requested load waits for the end of the frame.
    static bool hasPendingLoad();
};

}  // namespace platform
