/*
 * Exercises the life of objects and components: delayed creation, activation down a tree,
 * parenting, messages and timed calls, event hooks, destruction and engine teardown. The fixture
 * tests build objects with make() and advance the engine with step(). Creation of a component
 * added between frames waits for a step, and so does the reclaim of destroyed objects, while
 * lookups and Refs stop seeing a destroyed object at once. Several tests therefore check the same
 * object both before and after a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EventHook.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Singleton : Component {
    // Static, so it outlives the engine of a test; a test that uses it clears it first.
    static inline Ref<Singleton> Instance;
    static inline int creations = 0;
    void onCreate() override {
        ++creations;
        // A live Instance marks this component as the duplicate. It destroys its own object from
        // inside its creation step and returns, so Instance stays on the first one.
        if (Instance) {
            Component::gameObject().engine().destroy(gameObject());
            return;
        }
        Instance = this;
    }
};
struct Sibling : Component {
    bool created = false;
    void onCreate() override { created = true; }
};
struct Receiver : Component {
    int enters = 0, pings = 0;
    void Enter() { ++enters; }
    void Ping() { ++pings; }
    bool callOperation(std::string_view name) override {
        // Callers use these strings, not the method names: "EnterFinisherMode" runs Enter. The 2
        // is the number of entries and has to change with the list.
        static constexpr OperationTable<Receiver, 2> ops{{{{"EnterFinisherMode", &Receiver::Enter}, {"Ping", &Receiver::Ping}}}};
        return ops.call(this, name);
    }
};
}  // namespace

class ObjectModelTest : public EngineFixture {};

TEST_F(ObjectModelTest, DuplicateSingletonDestroysItsWholeObjectFromItsCreationStep) {
    Singleton::Instance = nullptr;
    auto& first = make("first");
    first.addComponent<Singleton>();
    auto& second = make("second");
    second.addComponent<Singleton>();
    auto& sibling = second.addComponent<Sibling>();
    // Taken before the step because the object is reclaimed during it; a Ref can still be asked
    // afterwards, the plain reference cannot.
    Ref<GameObject> secondRef(second);
    step();
    EXPECT_TRUE(Singleton::Instance.get() == first.getComponent<Singleton>());
    EXPECT_FALSE(secondRef.alive());
    (void)sibling;
    step();
    // The sibling did nothing itself; it goes because the duplicate destroyed the object, not just
    // its own component.
    EXPECT_EQ(engine.findObjectsOfType<Sibling>().size(), 0u);
}

TEST_F(ObjectModelTest, InactiveObjectsCreateOnFirstActivation) {
    auto& go = make("late");
    // Switched off before the component is added, so the step below has nothing to create on this
    // object.
    go.setActive(false);
    auto& s = go.addComponent<Sibling>();
    step();
    EXPECT_FALSE(s.created);
    struct Activator : Component {
        GameObject* target = nullptr;
        void onUpdate() override { target->setActive(true); }
    };
    make("act").addComponent<Activator>().target = &go;
    // The activation happens inside this step's update, and the creation must have run by the end
    // of the same step.
    step();
    EXPECT_TRUE(s.created);
}

TEST_F(ObjectModelTest, SetParentKeepsOrReplacesTheWorldPose) {
    auto& parent = make("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    auto& a = make("a");
    a.transform().setPosition({1, 2, 3});
    a.transform().setParent(&parent.transform(), true);
    EXPECT_TRUE(a.transform().position() == Vector3(1, 2, 3));
    auto& b = make("b");
    b.transform().setPosition({1, 0, 0});
    // With false the local numbers are kept and the world pose follows the new parent, the
    // opposite of the call for a above.
    b.transform().setParent(&parent.transform(), false);
    EXPECT_TRUE(b.transform().localPosition() == Vector3(1, 0, 0));
    // Parent turned 90 degrees about y: local +x points to world -z.
    EXPECT_TRUE(b.transform().position() == Vector3(10, 0, -1));
    parent.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    // b's own flag was never cleared, so leaving the inactive parent is enough to make it active
    // again.
    b.transform().setParent(nullptr, true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_TRUE(b.transform().position() == Vector3(10, 0, -1));
}

namespace {
// What active in hierarchy means: the own flag and every parent's.
bool walkedActive(const GameObject& go) {
    // Works the answer out afresh from the own flags up the chain, giving an independent value to
    // hold against activeInHierarchy().
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}
// Records each switch on (+) and off (-) with what its object's child reads at that moment (1 active, 0 not).
struct ChildWatcher : Component {
    GameObject* child = nullptr;
    std::string seen;
    void note(char sign) {
        if (!seen.empty()) seen += ' ';
        seen += sign;
        // The child sits below the watcher's object. If callbacks ran before the flags below were
        // updated, a switch off would record -1 instead of -0.
        seen += child->activeInHierarchy() ? '1' : '0';
    }
    void onEnable() override { note('+'); }
    void onDisable() override { note('-'); }
};
}  // namespace

TEST_F(ObjectModelTest, ActiveInHierarchyFollowsActivationAndReparentingThroughTheWholeSubtree) {
    auto& root = make("root");
    auto& mid = make("mid", &root.transform());
    auto& leaf = make("leaf", &mid.transform());
    auto& other = make("other");
    auto& watcher = mid.addComponent<ChildWatcher>();
    watcher.child = &leaf;
    step();  // creation: the first switch on
    std::vector<GameObject*> all{&root, &mid, &leaf, &other};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on each other: each starts from the tree the one before left, so their order
    // matters.
    std::vector<Case> cases{
        {"root off", [&] { root.setActive(false); }},
        {"leaf moves under an active root", [&] { leaf.transform().setParent(&other.transform()); }},
        {"leaf back under the inactive chain", [&] { leaf.transform().setParent(&mid.transform(), false); }},
        {"root on", [&] { root.setActive(true); }},
        {"mid off", [&] { mid.setActive(false); }},
        {"other under mid", [&] { other.transform().setParent(&leaf.transform()); }},
        {"mid on", [&] { mid.setActive(true); }},
        {"leaf off, then its parent chain off and on", [&] {
             leaf.setActive(false);
             root.setActive(false);
             root.setActive(true);
         }},
        {"leaf on, other to the top", [&] {
             leaf.setActive(true);
             other.transform().setParent(nullptr);
         }},
    };
    // What the watcher on mid hears: creation +1, root off -0, root on +1, mid off -0, mid on +1.
    // Then, with leaf's own flag off, root off gives -0 and root on gives +0. Moving leaf or other
    // switches nothing on mid.
    for (const Case& c : cases) {
        c.change();
        for (GameObject* go : all) EXPECT_EQ(go->activeInHierarchy(), walkedActive(*go)) << c.what << ": " << go->name();
    }
    // The whole subtree reads its new state before any callback runs.
    EXPECT_EQ(watcher.seen, "+1 -0 +1 -0 +1 -0 +0");
}

TEST_F(ObjectModelTest, ChildrenOfADestroyedParentReadActiveOnceTheyAreRoots) {
    auto& parent = make("parent");
    auto& kept = make("kept");
    parent.setActive(false);
    engine.destroy(parent);
    // Parented after the destruction: under an inactive parent until the reclaim makes it a root.
    kept.transform().setParent(&parent.transform());
    EXPECT_FALSE(kept.activeInHierarchy());
    step();
    // Only children present at the destroy call go with their parent; one attached later is cut
    // loose by the reclaim and lives on.
    EXPECT_EQ(kept.transform().parent(), nullptr);
    EXPECT_TRUE(kept.activeInHierarchy());
}

TEST_F(ObjectModelTest, MessagesReachEveryComponentOfOneObjectOnly) {
    auto& go = make("target");
    auto& r1 = go.addComponent<Receiver>();
    auto& r2 = go.addComponent<Receiver>();
    auto& child = make("child", &go.transform());
    auto& r3 = child.addComponent<Receiver>();
    auto& bare = make("bare");
    step();
    engine.sendMessage(go, "EnterFinisherMode");
    // An object with no receiver is not an error: the message is dropped and no warning is logged.
    engine.sendMessage(bare, "EnterFinisherMode");
    EXPECT_EQ(r1.enters, 1);
    EXPECT_EQ(r2.enters, 1);
    EXPECT_EQ(r3.enters, 0);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(ObjectModelTest, DelayedCallsRunOnGameTimeAndCanBeCancelled) {
    auto& r = make("r").addComponent<Receiver>();
    step();
    engine.scheduleCall(r, "Ping", 0.1f);
    engine.scheduleCall(r, "Enter", 0.1f);
    engine.cancelScheduledCalls(r, "Enter");
    // Four default steps must stay short of the 0.1 second delay and six must reach it, so these
    // counts depend on the fixture's step length.
    step(4);
    EXPECT_EQ(r.pings, 0);
    step(2);
    EXPECT_EQ(r.pings, 1);
    EXPECT_EQ(r.enters, 0);
    EXPECT_FALSE(engine.isCallScheduled(r, "Ping"));
}

TEST_F(ObjectModelTest, EventHookCallsListenersInOrderAndSkipsDestroyedTargets) {
    auto& r = make("r").addComponent<Receiver>();
    EventHook<> hook;
    std::vector<int> order;
    hook.addListener([&] { order.push_back(1); });
    hook.addOperation(r, "Ping");
    hook.addListener([&] { order.push_back(2); });
    hook.invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.pings, 1);
    engine.destroy(r.gameObject());
    hook.invoke();
    // Two listeners over two calls give 2 + 2 = 4 entries: a dead target between them does not
    // keep the second listener from running.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(ObjectModelTest, EventHookSurvivesAListenerThatClearsIt) {
    EventHook<int> hook;
    std::string big(64, 'x');  // too large for the function's own storage: the call must not use a freed copy
    std::vector<std::string> heard;
    hook.addListener([&hook, &heard, big](int v) {
        // The listener removes itself while it runs, and the next line still reads its captured
        // string, so invoke has to keep the callable alive until it returns.
        hook.clear();
        heard.push_back(big.substr(0, 2) + std::to_string(v));
    });
    hook.addListener([&heard](int) { heard.push_back("late"); });
    hook.invoke(7);
    // "late" is missing because clearing during a call also drops the listeners not yet reached.
    EXPECT_EQ(heard, (std::vector<std::string>{"xx7"}));
    EXPECT_EQ(hook.listenerCount(), 0u);
}

TEST_F(ObjectModelTest, DestroyedObjectsAreReclaimedAtFrameEnd) {
    // The count is not tied to this test's objects alone, so the checks compare against a starting
    // value.
    std::size_t before = ObjectTable::liveCount();
    auto& go = make("x");
    go.addComponent<Sibling>();
    make("child", &go.transform());
    EXPECT_EQ(ObjectTable::liveCount(), before + 5);  // two objects, two transforms, one component
    engine.destroy(go);
    // Destroying the parent hides the child from find at once, though both still count as live
    // until the step reclaims them.
    EXPECT_EQ(engine.find("child"), nullptr);
    step();
    EXPECT_EQ(ObjectTable::liveCount(), before);
}

namespace {
// Destruction callbacks that build: a component on its own dying object, or new objects.
struct BuildsOnDestroy : Component {
    int newObjects = 0;
    bool addToParent = false;
    void onDestroy() override {
        // Needs a parent, since the pointer is used unchecked: set addToParent only on a child
        // object.
        if (addToParent) transform().parent()->gameObject().addComponent<Sibling>();
        for (int i = 0; i < newObjects; ++i) gameObject().engine().createObject("late " + std::to_string(i));
    }
};
}  // namespace

TEST_F(ObjectModelTest, ComponentAddedToADyingObjectIsGoneWithItAndNeverCreated) {
    auto& go = make("dying");
    make("kid", &go.transform()).addComponent<BuildsOnDestroy>().addToParent = true;
    step();
    go.setActive(false);  // a component added now would wait for activation
    engine.destroy(go);   // the kid's destruction step adds to the parent, already done with its own
    auto* late = go.getComponent<Sibling>();
    EXPECT_EQ(late, nullptr);  // destroyed components are not found
    step(2);                   // reclaimed with the object; nothing left pending
    EXPECT_EQ(engine.find("dying"), nullptr);
    auto& next = make("next").addComponent<Sibling>();
    step();  // a creation pass walks what is pending
    EXPECT_TRUE(next.created);
}

TEST_F(ObjectModelTest, ClearingATreeUnlinksEveryTransformAndKeepsObjectsParentedLater) {
    auto& root = make("root");
    // The kids share one name, so a single find that returns null later shows that all fifty are
    // gone.
    for (int i = 0; i < 50; ++i) make("kid", &root.transform()).addComponent<Sibling>();
    auto& adopted = make("adopted");
    step();
    engine.destroy(root);
    adopted.transform().setParent(&root.transform(), false);  // parented under a dying object afterwards
    step();
    EXPECT_EQ(engine.find("kid"), nullptr);
    // Stops the test here if adopted was reclaimed, because the next line reads through the
    // reference.
    ASSERT_EQ(engine.find("adopted"), &adopted);
    EXPECT_EQ(adopted.transform().parent(), nullptr);
}

TEST(EngineTeardown, DestructionCallbacksThatCreateObjectsAtShutdownAreSafe) {
    // Owns its engine instead of using the fixture, since a second one would be refused; the
    // pointer lets the test choose the moment of teardown.
    auto engine = std::make_unique<Engine>();
    // Four builders with 64 objects each ask for 256 new objects during teardown, so the object
    // list can grow while it is being walked.
    for (int i = 0; i < 4; ++i) engine->createObject("builder").addComponent<BuildsOnDestroy>().newObjects = 64;
    engine->runFrames(1, 0.02f);
    engine.reset();  // the sanitizer build catches a walk over a moved list
    SUCCEED();
}

namespace {
// Hears its object's switches as "name/slot on" and "name/slot off".
struct Heard : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void onEnable() override { log->push_back(id + " on"); }
    void onDisable() override { log->push_back(id + " off"); }
};
// Switches another subtree along with its own object, from inside the walk.
struct SwitchesAlong : Heard {
    GameObject* other = nullptr;
    void onEnable() override {
        // Logs its own switch first, so its entry comes before those of the tree it switches.
        Heard::onEnable();
        other->setActive(true);
    }
    void onDisable() override {
        Heard::onDisable();
        other->setActive(false);
    }
};
}  // namespace

TEST_F(ObjectModelTest, SwitchingADeepWideTreeReachesEveryComponentOnceInTreeOrder) {
    // A local goes before the fixture's engine does, while the components keep a pointer to it;
    // hence the destroy calls and the step at the end.
    std::vector<std::string> heard;
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<GameObject&(const std::string&, Transform*, int)> grow = [&](const std::string& name,
                                                                             Transform* parent,
                                                                             int depth) -> GameObject& {
        auto& go = make(name, parent);
        for (const char* slot : {"/a", "/b"}) {
            auto& h = go.addComponent<Heard>();
            h.log = &heard;
            h.id = name + slot;
        }
        // The child's index is added to the name, so r01 is the second child of r's first child.
        // Depth 0 makes no children and ends the recursion.
        for (int i = 0; i < (depth > 0 ? 3 : 0); ++i) grow(name + std::to_string(i), &go.transform(), depth - 1);
        return go;
    };
    auto& root = grow("r", nullptr, 3);  // 1 + 3 + 9 + 27 objects
    auto& other = grow("o", nullptr, 1);
    // Halfway down the first branch, a component that switches the other tree during the walk.
    GameObject& midway = *engine.find("r01");
    auto& along = midway.addComponent<SwitchesAlong>();
    along.log = &heard;
    along.id = "r01/switch";
    along.other = &other;
    step();

    // The documented order: an object's components in order, then its children depth first; what a callback
    // switches is heard right after that callback.
    std::vector<std::string> expectedOff;
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        for (const auto& c : go.components()) {
            // The component list also holds the transform, which is not a Heard and is passed
            // over.
            auto* h = dynamic_cast<Heard*>(c.get());
            if (!h) continue;
            expectedOff.push_back(h->id + " off");
            // The other tree is expected right here, before the children of r01, because its
            // switch happens inside this component's callback.
            if (h == &along) walk(other);
        }
        for (Transform* kid : go.transform().children()) walk(kid->gameObject());
    };
    walk(root);
    // 40 objects under r and 4 under o, two components each, plus the switching one: 2 * 44 + 1 =
    // 89 entries. This guards against a short expected list.
    ASSERT_EQ(expectedOff.size(), 2u * (40 + 4) + 1);
    std::vector<std::string> expectedOn;
    // Swaps the last three letters, so "r/a off" becomes "r/a on". Switching on keeps the same
    // order as switching off; it is not reversed.
    for (std::string line : expectedOff) expectedOn.push_back(line.replace(line.size() - 3, 3, "on"));

    // Drops the entries from the creation step, which already switched everything on once.
    heard.clear();
    root.setActive(false);
    EXPECT_EQ(heard, expectedOff);
    heard.clear();
    root.setActive(true);
    EXPECT_EQ(heard, expectedOn);
    // Gone while the log still exists.
    engine.destroy(root);
    engine.destroy(other);
    step();
}
