#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void onCreate() override { log->push_back(id + ":create"); }
    void onEnable() override { log->push_back(id + ":enable"); }
    void onStart() override { log->push_back(id + ":start"); }
    void onUpdate() override { log->push_back(id + ":update"); }
    void onDisable() override { log->push_back(id + ":disable"); }
    void onDestroy() override { log->push_back(id + ":destroy"); }
};
}  // namespace

TEST(Engine, CreationStepsRunBeforeAnyStartStep) {
    std::vector<std::string> log;
    Engine e;
    auto& a = e.createObject("a").addComponent<Recorder>();
    a.log = &log; a.id = "a";
    auto& b = e.createObject("b").addComponent<Recorder>();
    b.log = &log; b.id = "b";
    e.frame(0.02f);
    std::vector<std::string> want{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "a:update", "b:update"};
    EXPECT_EQ(log, want);
}

TEST(Engine, DestroyedHandleStaysDeadAfterSlotReuse) {
    Engine e;
    auto& go = e.createObject("x");
    Ref<GameObject> r(go);
    EXPECT_TRUE(r.alive());
    e.destroy(go);
    EXPECT_FALSE(r.alive());
    EXPECT_TRUE(r.isSet());
    e.frame(0.02f);
    auto& other = e.createObject("y");
    EXPECT_FALSE(r.alive());
    EXPECT_NE(r.get(), &other);
    Ref<GameObject> never;
    EXPECT_TRUE(r == never);  // destroyed equals absent
}
