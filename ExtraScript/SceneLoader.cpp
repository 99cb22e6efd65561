#include "ExtraScript/SceneLoader.h"

#include "platform/app/Application.h"
#include "platform/app/SceneManager.h"
#include "platform/core/Log.h"

using platform::SceneManager;

// Unknown names and indices are reported by the scene manager, which then loads nothing.
void SceneLoader::LoadSceneByName(const std::string& sceneName) { SceneManager::loadScene(sceneName); }

void SceneLoader::LoadSceneByIndex(int sceneIndex) { SceneManager::loadScene(sceneIndex); }

void SceneLoader::ReloadCurrentScene() { SceneManager::loadScene(SceneManager::activeSceneName()); }

void SceneLoader::LoadNextScene() {
    int i = SceneManager::activeSceneBuildIndex();
    int n = SceneManager::sceneCountInBuildSettings();
    // A scene outside the list reads -1, so it advances to the first scene.
    if (i < n - 1) {
        SceneManager::loadScene(i + 1);
    } else {
        platform::Log::warning("No next scene found in Build Settings!");
    }
}

void SceneLoader::QuitGame() {
    platform::Log::info("Quitting game...");
    platform::Application::quit();
}

bool SceneLoader::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<SceneLoader, 3> ops{{{
        {"ReloadCurrentScene", &SceneLoader::ReloadCurrentScene},
        {"LoadNextScene", &SceneLoader::LoadNextScene},
        {"QuitGame", &SceneLoader::QuitGame},
    }}};
    return ops.call(this, name);
}
