#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"

/// Menu-bound scene changes and quit. Loads are single loads of the build list; persistent objects survive.
class SceneLoader : public platform::Component {
public:
    void LoadSceneByName(const std::string& sceneName);
    void LoadSceneByIndex(int sceneIndex);
    /// Reloads the active scene by its name (the first build-list entry of that name wins).
    void ReloadCurrentScene();
    /// The scene after the active one in the build list; no wrap-around at the end.
    void LoadNextScene();
    void QuitGame();

    bool callOperation(std::string_view name) override;
};
