/*
 * Loads scenes built by functions in a build list and checks which objects live, which steps ran
 * and what the manager reports as active. Outside a frame a load happens within the call;
 * requested during a frame it waits for the frame's end. Recorder components write their create,
 * start and destroy steps into a log owned by the fixture, which shows the order across a load.
 */
#include <gtest/gtest.h>

#include "platform/app/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {
// Writes through log unchecked, so log must be set before the first step runs. addScene sets it
// after addComponent returns, which works because the create step comes later, in a frame.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void onCreate() override { log->push_back(id + ":create"); }
    void onStart() override { log->push_back(id + ":start"); }
    void onDestroy() override { log->push_back(id + ":destroy"); }
};

// Leaves things behind as it goes: its destruction creates objects (the table of objects grows meanwhile).
struct Spawner : Component {
    // Points at a counter in the test, so the count can still be read once the component is gone.
    int* destroyed = nullptr;
    void onDestroy() override {
        ++*destroyed;
        for (int i = 0; i < 100; ++i) gameObject().engine().createObject("left behind");
    }
};

// Kept by the test and not inside the loader, because the loader is destroyed by the very load it
// asks for.
struct Seen {
    bool pendingAfterRequest = false;
    bool oldSceneStillThere = false;
};

// Requests a load from its first frame step and notes what it saw right after the request.
struct Loader : Component {
    std::string target;
    Seen* seen = nullptr;
    void onUpdate() override {
        if (target.empty()) return;
        SceneManager::loadScene(target);
        // Makes the request happen once. The lines after it run normally, since the load has not
        // replaced the scene yet.
        target.clear();
        seen->pendingAfterRequest = SceneManager::hasPendingLoad();
        seen->oldSceneStillThere = gameObject().engine().find("menu-a") != nullptr;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // The build functions capture this fixture, so they are valid only as long as it lives. The
    // body runs after the engine member is built, and the list is stored with that engine.
    SceneManagerTest() {
        SceneManager::setBuildList({
            {"Menu", [this](Engine& e) { addScene(e, "menu", {"a", "b"}); }},
            {"Arena", [this](Engine& e) { addScene(e, "arena", {"a", "b", "c"}); }},
        });
    }

    // Names both the object and its recorder scene-id, such as "menu-a", so log entries and live
    // names can be matched.
    void addScene(Engine& e, const std::string& scene, const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            auto& r = e.createObject(scene + "-" + id).addComponent<Recorder>();
            r.log = &log;
            r.id = scene + "-" + id;
        }
    }

    // Root objects only: a child under another object does not appear.
    std::vector<std::string> liveNames() const {
        std::vector<std::string> out;
        for (GameObject* o : engine.rootObjects()) out.push_back(o->name());
        return out;
    }

    std::vector<std::string> log;  // outlives the engine, whose end destroys the recorders
    Engine engine;
};
}  // namespace

TEST_F(SceneManagerTest, LoadsByNameAndByIndex) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // Before the first load there is no active scene, which reads as -1. After that the index is
    // the position in the list: Menu 0, Arena 1.
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    SceneManager::loadScene("Arena");
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"arena-a", "arena-b", "arena-c"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    engine.frame(0.02f);
    SceneManager::loadScene(0);
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"menu-a", "menu-b"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_FALSE(SceneManager::hasPendingLoad());
}

TEST_F(SceneManagerTest, PersistentObjectSurvivesALoad) {
    SceneManager::loadScene("Menu");
    GameObject& keeper = engine.createObject("keeper");
    keeper.setPersistent(true);
    // Not marked persistent itself; it survives because its parent does. The list of names below
    // leaves it out since it is not a root.
    GameObject& child = engine.createObject("child", &keeper.transform());
    Ref<GameObject> keeperRef(keeper), childRef(child), menuRef(*engine.find("menu-a"));
    SceneManager::loadScene("Arena");
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"keeper", "arena-a", "arena-b", "arena-c"}));
}

TEST_F(SceneManagerTest, LoadSurvivesObjectsCreatedWhileTheOldSceneIsDestroyed) {
    SceneManager::loadScene("Menu");
    int destroyed = 0;
    // Each of the two spawners creates 100 objects while it is destroyed, so the load has to cope
    // with 200 new ones appearing during its own clean-up.
    for (const char* name : {"menu-a", "menu-b"}) engine.find(name)->addComponent<Spawner>().destroyed = &destroyed;
    engine.frame(0.02f);
    SceneManager::loadScene("Arena");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    // The new scene is looked up by name because the objects left behind are not what this test
    // pins down.
    for (const char* name : {"arena-a", "arena-b", "arena-c"}) EXPECT_NE(engine.find(name), nullptr) << name;
    EXPECT_EQ(engine.find("menu-a"), nullptr);
    engine.frame(0.02f);
}

TEST_F(SceneManagerTest, EveryCreationStepOfALoadedSceneRunsBeforeAnyStartStep) {
    SceneManager::loadScene("Menu");
    engine.frame(0.02f);
    // Drops the create and start entries of the Menu scene, leaving its destroy steps as the first
    // thing recorded.
    log.clear();
    SceneManager::loadScene("Arena");
    engine.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"menu-a:destroy", "menu-b:destroy", "arena-a:create", "arena-b:create",
                                             "arena-c:create", "arena-a:start", "arena-b:start", "arena-c:start"}));
}

TEST_F(SceneManagerTest, UnknownNameOrIndexWarnsAndChangesNothing) {
    SceneManager::loadScene("Menu");
    // Names match by exact case, so "menu" does not find Menu. With two scenes, 2 is the first
    // index past the end and -1 the first before it.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { SceneManager::loadScene("Level9"); },
         "SceneManager: scene \"Level9\" is not in the build list; nothing loaded."},
        {[] { SceneManager::loadScene("menu"); },
         "SceneManager: scene \"menu\" is not in the build list; nothing loaded."},
        {[] { SceneManager::loadScene(2); },
         "SceneManager: build index 2 is outside the build list (2 scenes); nothing loaded."},
        {[] { SceneManager::loadScene(-1); },
         "SceneManager: build index -1 is outside the build list (2 scenes); nothing loaded."},
    };
    for (const auto& [call, warning] : cases) {
        LogCapture capture;
        call();
        EXPECT_EQ(capture.warnings(), std::vector<std::string>{warning});
        EXPECT_FALSE(SceneManager::hasPendingLoad());
        EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
        EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
        EXPECT_EQ(liveNames(), (std::vector<std::string>{"menu-a", "menu-b"}));
    }
}

TEST_F(SceneManagerTest, SceneOutsideTheListHasBuildIndexMinusOne) {
    SceneManager::loadScene("Arena");
    // The active name changes although the list does not hold it, so there is no position to
    // report and the index falls from 1 to -1.
    SceneManager::loadSceneOutsideList("Test", [this](Engine& e) { addScene(e, "test", {"a"}); });
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(liveNames(), std::vector<std::string>{"test-a"});
}

TEST_F(SceneManagerTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    SceneManager::loadScene("Menu");
    auto& loader = engine.find("menu-a")->addComponent<Loader>();
    Seen seen;
    loader.target = "Arena";
    loader.seen = &seen;
    // The loader asks during its update and is destroyed before this call returns. Do not use the
    // loader reference after it; the findings are in seen.
    engine.frame(0.02f);  // reclaims the loader with the old scene
    EXPECT_TRUE(seen.pendingAfterRequest);
    EXPECT_TRUE(seen.oldSceneStillThere);
    EXPECT_FALSE(SceneManager::hasPendingLoad());
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"arena-a", "arena-b", "arena-c"}));
    // Built at the frame's end: the new scene's start steps belong to the next frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "arena-a:start"), 0);
    engine.frame(0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "arena-a:start"), 1);
}

TEST(SceneManagerState, IsPerEngine) {
    {
        Engine e;
        // An empty build function is enough here: the load itself sets the active name and index
        // that must not reach the next engine.
        SceneManager::setBuildList({{"Only", [](Engine&) {}}});
        SceneManager::loadScene(0);
    }
    Engine e;
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
}
