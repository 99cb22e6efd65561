#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/app/SceneEntry.h"
#include "platform/core/EngineService.h"

namespace platform {

/// The engine's scenes behind SceneManager: the build list, the active scene and the pending load.
class SceneSystem : public EngineService {
public:
    explicit SceneSystem(Engine& engine) : EngineService(engine) {}

    /// Replaces the build list (index 0 first); the active scene is kept as it is.
    void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    /// Requests a single load of the first scene of that name in the build list; unknown names warn.
    void loadScene(const std::string& name);
    /// Requests a single load of the scene at that build index; an index outside the list warns.
    void loadScene(int buildIndex);
    /// Requests a single load of a scene that is not in the build list (its build index reads -1).
    void loadSceneOutsideList(const std::string& name, std::function<void(Engine&)> build);

    const std::string& activeSceneName() const { return activeName_; }
    /// -1 before any load and for a scene loaded outside the build list.
    int activeSceneBuildIndex() const { return activeIndex_; }
    bool hasPendingLoad() const { return pending_.has_value(); }

    /// Runs the pending load at the end of the frame.
    void frameEnd() override { runPending(); }

private:
    struct Load {
        std::string name;
        int buildIndex;
        std::function<void(Engine&)> build;
    };

    void request(Load load);
    void runPending();
    void perform(Load& load);

    std::vector<SceneEntry> buildList_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::optional<Load> pending_;
    bool loading_ = false;
};

}  // namespace platform
