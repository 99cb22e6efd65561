/*
 * Checks how a SceneLoader component turns its calls into scene changes, warnings and a quit
 * request. The fixture registers a static three-entry build list whose scenes each create one
 * object carrying a loader. Each test loads a starting scene, calls the loader found there, then
 * reads the active index or name and looks up objects to see which scene was really built.
 */
#include <gtest/gtest.h>

#include "ExtraScript/SceneLoader.h"
#include "platform/app/Application.h"
#include "platform/app/SceneManager.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class SceneLoaderTest : public EngineFixture {
protected:
    SceneLoaderTest() {
        // Two entries share a name, so the choice by name is visible.
        SceneManager::setBuildList({
            {"Menu", [](Engine& e) { e.createObject("menu").addComponent<SceneLoader>(); }},
            {"Arena", [](Engine& e) { e.createObject("arena").addComponent<SceneLoader>(); }},
            {"Menu", [](Engine& e) { e.createObject("menu-copy").addComponent<SceneLoader>(); }},
        });
    }
    // Looks the loader up anew on each call, because a load destroys the old scene's objects and a
    // kept reference would dangle.
    SceneLoader& loader() { return *engine.findObjectOfType<SceneLoader>(); }
};
}  // namespace

TEST_F(SceneLoaderTest, LoadsByNameIndexAndNext) {
    SceneManager::loadScene(0);
    loader().LoadSceneByName("Arena");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    ASSERT_NE(engine.find("arena"), nullptr);
    EXPECT_EQ(engine.find("menu"), nullptr);
    loader().LoadNextScene();
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
    loader().LoadSceneByIndex(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(SceneLoaderTest, NextOnTheLastSceneWarnsAndStays) {
    SceneManager::loadScene(2);
    loader().LoadNextScene();
    step();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"No next scene found in Build Settings!"});
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
    EXPECT_NE(engine.find("menu-copy"), nullptr);
}

TEST_F(SceneLoaderTest, NextFromASceneOutsideTheListLoadsTheFirst) {
    SceneManager::loadSceneOutsideList("Loose", [](Engine& e) { e.createObject("loose").addComponent<SceneLoader>(); });
    ASSERT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    // The active index is -1 here, so the next one is 0, a valid entry.
    loader().LoadNextScene();
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_NE(engine.find("menu"), nullptr);
}

TEST_F(SceneLoaderTest, ReloadGoesByNameSoTheFirstEntryOfThatNameIsLoaded) {
    SceneManager::loadScene(2);
    // Entry 2 is named "Menu", and a search by that name stops at entry 0, so the index moves from
    // 2 to 0.
    loader().ReloadCurrentScene();
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_NE(engine.find("menu"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownNameOrIndexWarnsAndKeepsTheScene) {
    SceneManager::loadScene(1);
    loader().LoadSceneByName("Nowhere");
    loader().LoadSceneByIndex(7);
    loader().LoadSceneByIndex(-1);
    EXPECT_EQ(log.warnings().size(), 3u);
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    EXPECT_NE(engine.find("arena"), nullptr);
}

TEST_F(SceneLoaderTest, QuitLogsBeforeTheRequest) {
    SceneManager::loadScene(0);
    // Starts true so that the test fails if the sink never sees the message.
    bool quitWhenLogged = true;
    int sink = Log::addSink([&](LogLevel, std::string_view text) {
        if (text == "Quitting game...") quitWhenLogged = Application::quitRequested();
    });
    EXPECT_TRUE(loader().callOperation("QuitGame"));
    // The sink captures a local by reference, so it must go before the test returns.
    Log::removeSink(sink);
    EXPECT_FALSE(quitWhenLogged);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Quitting game..."});
}
