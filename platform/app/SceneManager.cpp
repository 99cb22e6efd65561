/*
 * Static front for the current engine's SceneSystem, which is looked up on every call and holds
 * all the state. Whether a load runs at once or waits is decided there, so after loadScene the
 * active scene may still be the old one until hasPendingLoad turns false.
 */
#include "platform/app/SceneManager.h"

#include "platform/app/SceneSystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
SceneSystem& scenes() { return Engine::current("scenes (SceneManager)").service<SceneSystem>(); }
}  // namespace

void SceneManager::setBuildList(std::vector<SceneEntry> list) { scenes().setBuildList(std::move(list)); }
void SceneManager::loadScene(const std::string& name) { scenes().loadScene(name); }
void SceneManager::loadScene(int buildIndex) { scenes().loadScene(buildIndex); }
void SceneManager::loadSceneOutsideList(const std::string& name, std::function<void(Engine&)> build) {
    scenes().loadSceneOutsideList(name, std::move(build));
}
// Returned by value, so the caller's string does not change with a later load.
std::string SceneManager::activeSceneName() { return scenes().activeSceneName(); }
int SceneManager::activeSceneBuildIndex() { return scenes().activeSceneBuildIndex(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(scenes().buildList().size()); }
bool SceneManager::hasPendingLoad() { return scenes().hasPendingLoad(); }

}  // namespace platform
