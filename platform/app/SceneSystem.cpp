/*
 * Turns load requests into one pending load and carries it out when the engine is idle or at the
 * frame's end. The public load functions all go through request, then runPending and perform. A
 * Load carries its own copy of the build function, so replacing the build list does not affect a
 * load already requested.
 */
#include "platform/app/SceneSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

void SceneSystem::loadScene(const std::string& name) {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) {
            request({name, static_cast<int>(i), buildList_[i].build});
            return;
        }
    }
    Log::warning("SceneManager: scene \"" + name + "\" is not in the build list; nothing loaded.");
}

void SceneSystem::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::warning("SceneManager: build index " + std::to_string(buildIndex) + " is outside the build list (" +
                     std::to_string(buildList_.size()) + " scenes); nothing loaded.");
        return;
    }
    const SceneEntry& e = buildList_[static_cast<std::size_t>(buildIndex)];
    request({e.name, buildIndex, e.build});
}

void SceneSystem::loadSceneOutsideList(const std::string& name, std::function<void(Engine&)> build) {
    request({name, -1, std::move(build)});
}

void SceneSystem::request(Load load) {
    // One load per frame end: a later request in the same frame replaces an earlier one.
    pending_ = std::move(load);
    // During a load the request is only stored; the loop in runPending, still active further up
    // the stack, picks it up.
    if (engine().stage() == FrameStage::Idle && !loading_) runPending();
}

void SceneSystem::runPending() {
    if (loading_) return;
    // A scene whose creation steps request another load gets it right after its own.
    while (pending_) {
        Load load = std::move(*pending_);
        // Cleared before perform, because a moved-from optional still holds a value and a reset
        // afterwards would drop a request made while building.
        pending_.reset();
        perform(load);
    }
}

void SceneSystem::perform(Load& load) {
    loading_ = true;
    Engine& e = engine();
    e.destroyScene();
    // Set between teardown and build, so the build function already reads the new scene's name and
    // index.
    activeName_ = load.name;
    activeIndex_ = load.buildIndex;
    e.beginBatch();
    if (load.build) load.build(e);
    e.endBatch();
    loading_ = false;
}

}  // namespace platform
