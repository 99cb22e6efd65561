/*
 * Checks the order of component callbacks around a frame, the order in which reclaim deletes
 * objects, and that a Ref to a destroyed object stays dead. Components write into a vector owned
 * by the test, which is compared whole, so a missing, extra or misplaced entry fails.
 */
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
    // Set only after addComponent returns, although onCreate writes through it. This works
    // because, outside a frame, creation waits for the next frame() call.
    a.log = &log; a.id = "a";
    auto& b = e.createObject("b").addComponent<Recorder>();
    b.log = &log; b.id = "b";
    e.frame(0.02f);
    std::vector<std::string> want{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "a:update", "b:update"};
    EXPECT_EQ(log, want);
}

namespace {
// Notes its object's name when the object is deleted.
struct NotesDeletion : Component {
    std::vector<std::string>* deleted = nullptr;
    // Reads the owner's name, so the object must still hold it while its components are being
    // deleted.
    ~NotesDeletion() override { deleted->push_back(gameObject().name()); }
};
}  // namespace

TEST(Engine, ReclaimDeletesDestroyedObjectsInCreationOrder) {
    std::vector<std::string> deleted;  // outlives the engine, which deletes the rest
    Engine e;
    auto made = [&](const char* name, Transform* parent = nullptr) -> GameObject& {
        GameObject& o = e.createObject(name, parent);
        o.addComponent<NotesDeletion>().deleted = &deleted;
        return o;
    };
    GameObject& a = made("a");
    GameObject& b = made("b");
    made("b1", &b.transform());
    made("b2", &b.transform());
    made("c");
    GameObject& d = made("d");
    e.frame(0.02f);
    // Destroyed out of order, and a tree whose children are reached after their parent.
    e.destroy(d);
    e.destroy(b);
    e.destroy(a);
    e.frame(0.02f);
    // The calls came as d, b, a, yet creation order decides. c was not destroyed, so its name
    // arrives only when the engine goes.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "b1", "b2", "d"}));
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
    // Created after the reclaim, so it may take the place x had; the old Ref must not resolve to
    // it.
    auto& other = e.createObject("y");
    EXPECT_FALSE(r.alive());
    EXPECT_NE(r.get(), &other);
    Ref<GameObject> never;
    EXPECT_TRUE(r == never);  // destroyed equals absent
}
