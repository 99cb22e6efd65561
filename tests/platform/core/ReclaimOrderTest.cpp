// The reclaim at frame end takes out only what was destroyed: objects and components destroyed during a walk or
// between frames leave the callback lists and the object list, which keep creation order through the passes that
// close their holes, and later removals still find their entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
using Trace = std::vector<std::string>;

struct Noted : Component {
    Trace* trace = nullptr;
    std::string id;
    std::vector<GameObject*> killObjects;  // destroyed in its first update
    std::vector<Component*> killComponents;
    void onPhysicsStep() override { trace->push_back(id + ":step"); }
    void onUpdate() override {
        trace->push_back(id + ":update");
        for (GameObject* o : killObjects) gameObject().engine().destroy(*o);
        for (Component* c : killComponents) gameObject().engine().destroy(*c);
        killObjects.clear();
        killComponents.clear();
    }
    void onGuiPass() override { trace->push_back(id + ":gui"); }
};

class ReclaimOrderTest : public EngineFixture {
protected:
    Trace trace;
    Noted& add(const std::string& id) {
        auto& c = make(id).addComponent<Noted>();
        c.trace = &trace;
        c.id = id;
        return c;
    }
    // One frame with one physics step; the walks' order, each walk in turn.
    Trace frame() {
        trace.clear();
        step(1, engine.timeState().fixedDeltaTime);
        return trace;
    }
    static Trace walks(const std::vector<std::string>& ids) {
        Trace t;
        for (const char* what : {":step", ":update", ":gui"})
            for (const auto& id : ids) t.push_back(id + what);
        return t;
    }
    std::vector<std::string> objectNames() const {
        std::vector<std::string> names;
        for (const auto& o : engine.objects())
            if (o) names.push_back(o->name());
        return names;
    }
};
}  // namespace

TEST_F(ReclaimOrderTest, ListsKeepCreationOrderThroughReclaimsAndLaterRemovalsFindTheirEntries) {
    std::vector<Noted*> c;
    for (int i = 0; i < 10; ++i) c.push_back(&add("c" + std::to_string(i)));
    frame();
    // Destroyed during the update walk, after the killer's turn: skipped by the rest of the walks, then reclaimed.
    c[1]->killObjects = {&c[6]->gameObject()};
    c[1]->killComponents = {c[7]};
    Ref<Component> gone(*c[6]);
    EXPECT_EQ(frame(), (Trace{"c0:step", "c1:step", "c2:step", "c3:step", "c4:step", "c5:step", "c6:step",
                              "c7:step", "c8:step", "c9:step", "c0:update", "c1:update", "c2:update", "c3:update",
                              "c4:update", "c5:update", "c8:update", "c9:update", "c0:gui", "c1:gui", "c2:gui",
                              "c3:gui", "c4:gui", "c5:gui", "c8:gui", "c9:gui"}));
    EXPECT_FALSE(gone.alive());
    EXPECT_EQ(c[7]->gameObject().components().size(), 1u);  // only its transform is left
    // More than half gone: the lists close their holes at this reclaim; one added meanwhile goes last.
    for (int i : {0, 5, 8, 9}) engine.destroy(c[i]->gameObject());
    add("late");
    frame();
    EXPECT_EQ(frame(), walks({"c1", "c2", "c3", "c4", "late"}));
    // Entries that moved when the holes closed are still found, and so is the one added after.
    engine.destroy(c[2]->gameObject());
    engine.destroy(c[4]->gameObject());
    EXPECT_EQ(frame(), walks({"c1", "c3", "late"}));
    EXPECT_EQ(objectNames(), (std::vector<std::string>{"c1", "c3", "c7", "late"}));
    add("last");
    EXPECT_EQ(frame(), walks({"c1", "c3", "late", "last"}));
}
