// The engine steps a component only in the callbacks its class overrides, in creation order, with the same
// rules as a walk over every component: added during a walk joins the next one, switched off and on keeps its
// place, destroyed during a walk is skipped and pruned at frame end.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
using Trace = std::vector<std::string>;

struct Traced : Component {
    Trace* trace = nullptr;
    std::string id;
    void note(const char* what) { trace->push_back(id + ":" + what); }
};
struct Updates : Traced {
    void onUpdate() override { note("update"); }
};
struct Steps : Traced {
    void onPhysicsStep() override { note("step"); }
};
struct Gui : Traced {
    void onGuiPass() override { note("gui"); }
};
struct Everything : Traced {
    void onUpdate() override { note("update"); }
    void onPhysicsStep() override { note("step"); }
    void onGuiPass() override { note("gui"); }
};
struct Quiet : Traced {};
// The override sits in an intermediate base; the leaf adds nothing.
struct MidUpdates : Traced {
    void onUpdate() override { note("update"); }
};
struct LeafOfMid : MidUpdates {};
// An override the engine cannot name from outside the class still counts.
class PrivateUpdates : public Traced {
    void onUpdate() override { note("update"); }
};
struct DataOnly : Traced {
    bool receivesCallbacks() const override { return false; }
    void onUpdate() override { note("update"); }
};
struct IKLeaf : MidUpdates {
    void onIKPass(int layer) override { trace->push_back(id + ":ik" + std::to_string(layer)); }
};

constexpr auto bits = [](std::initializer_list<ComponentCallback> cbs) {
    std::uint8_t b = 0;
    for (auto c : cbs) b = static_cast<std::uint8_t>(b | static_cast<std::uint8_t>(c));
    return b;
};
static_assert(Component::overriddenBy<Quiet>() == 0);
static_assert(Component::overriddenBy<LeafOfMid>() == bits({ComponentCallback::Update}));
static_assert(Component::overriddenBy<Everything>() ==
              bits({ComponentCallback::Update, ComponentCallback::PhysicsStep, ComponentCallback::GuiPass}));
static_assert(Component::overriddenBy<IKLeaf>() == bits({ComponentCallback::Update, ComponentCallback::IKPass}));

class CallbackListTest : public EngineFixture {
public:
    Trace trace;

    // Public: components of the tests add others through it.
    template <class T>
    T& add(const std::string& id, GameObject* on = nullptr) {
        auto& c = (on ? *on : make(id)).addComponent<T>();
        c.trace = &trace;
        c.id = id;
        return c;
    }

protected:
    // One frame with exactly one physics step.
    Trace frame() {
        trace.clear();
        step(1, engine.timeState().fixedDeltaTime);
        return trace;
    }
};
}  // namespace

TEST_F(CallbackListTest, EachCallbackVisitsItsOverridersInCreationOrder) {
    add<Updates>("u");
    add<Quiet>("q");
    add<Everything>("e");
    add<Steps>("s");
    add<LeafOfMid>("leaf");
    add<Gui>("g");
    add<PrivateUpdates>("priv");
    add<DataOnly>("data");
    EXPECT_EQ(frame(),
              (Trace{"e:step", "s:step", "u:update", "e:update", "leaf:update", "priv:update", "e:gui", "g:gui"}));
}

TEST_F(CallbackListTest, OverridesAreKnownPerComponentAndOffForDataComponents) {
    auto& leaf = add<LeafOfMid>("leaf");
    auto& data = add<DataOnly>("data");
    auto& ik = add<IKLeaf>("ik");
    EXPECT_TRUE(leaf.overrides(ComponentCallback::Update));
    EXPECT_FALSE(leaf.overrides(ComponentCallback::PhysicsStep));
    EXPECT_FALSE(data.overrides(ComponentCallback::Update));
    EXPECT_TRUE(ik.overrides(ComponentCallback::IKPass));
    EXPECT_FALSE(leaf.transform().overrides(ComponentCallback::Update));
}

TEST_F(CallbackListTest, IKPassReachesAnOverrideBelowAnIntermediateBase) {
    auto& go = make("rig");
    auto& animator = go.addComponent<Animator>();
    add<MidUpdates>("mid", &go);
    add<IKLeaf>("ik", &go);
    animator.setLayerIK(0, true);
    frame();
    EXPECT_EQ(frame(), (Trace{"mid:update", "ik:update", "ik:ik0"}));
}

TEST_F(CallbackListTest, AComponentAddedDuringAWalkJoinsTheNextWalkAtTheEnd) {
    struct Spawner : Updates {
        CallbackListTest* test = nullptr;
        bool done = false;
        void onUpdate() override {
            Updates::onUpdate();
            if (done) return;
            done = true;
            test->add<Everything>("late");
        }
    };
    auto& spawner = add<Spawner>("spawner");
    spawner.test = this;
    add<Updates>("after");
    frame();  // start steps; the spawner adds during this frame's walk
    EXPECT_EQ(frame(), (Trace{"late:step", "spawner:update", "after:update", "late:update", "late:gui"}));
}

TEST_F(CallbackListTest, SwitchedOffAndOnKeepsItsPlace) {
    add<Everything>("a");
    auto& b = add<Everything>("b");
    add<Everything>("c");
    frame();
    b.setEnabled(false);
    EXPECT_EQ(frame(), (Trace{"a:step", "c:step", "a:update", "c:update", "a:gui", "c:gui"}));
    b.setEnabled(true);
    b.gameObject().setActive(false);
    b.gameObject().setActive(true);
    EXPECT_EQ(frame(),
              (Trace{"a:step", "b:step", "c:step", "a:update", "b:update", "c:update", "a:gui", "b:gui", "c:gui"}));
}

TEST_F(CallbackListTest, DestroyedDuringAWalkIsSkippedThenPruned) {
    struct Destroyer : Updates {
        std::vector<GameObject*> victims;
        void onUpdate() override {
            Updates::onUpdate();
            for (GameObject* v : victims) gameObject().engine().destroy(*v);
            victims.clear();
        }
    };
    auto& first = add<Everything>("first");
    auto& killer = add<Destroyer>("killer");
    auto& later = add<Everything>("later");
    add<Everything>("last");
    frame();
    killer.victims = {&first.gameObject(), &later.gameObject()};
    // The later one loses its update and GUI pass at once; the earlier one, already updated, its GUI pass.
    EXPECT_EQ(frame(), (Trace{"first:step", "later:step", "last:step", "first:update", "killer:update", "last:update",
                              "last:gui"}));
    // Reclaimed at frame end: new components line up behind the survivors, and no stale entry is walked.
    add<Everything>("new");
    frame();
    EXPECT_EQ(frame(),
              (Trace{"last:step", "new:step", "killer:update", "last:update", "new:update", "last:gui", "new:gui"}));
}

// Reclaim takes out only what was destroyed; the lists keep creation order through the passes that close their
// holes, and entries moved by such a pass are still found when they go later.
TEST_F(CallbackListTest, ReclaimKeepsCreationOrderThroughThePassesThatCloseTheHoles) {
    struct Killer : Everything {
        std::vector<GameObject*> objects;
        std::vector<Component*> parts;
        void onUpdate() override {
            Everything::onUpdate();
            for (GameObject* o : objects) gameObject().engine().destroy(*o);
            for (Component* c : parts) gameObject().engine().destroy(*c);
            objects.clear();
            parts.clear();
        }
    };
    auto walks = [](std::initializer_list<const char*> ids) {
        Trace t;
        for (const char* what : {":step", ":update", ":gui"})
            for (const char* id : ids) t.push_back(std::string(id) + what);
        return t;
    };
    std::vector<Everything*> c;
    for (int i = 0; i < 10; ++i) c.push_back(i == 1 ? &add<Killer>("c1") : &add<Everything>("c" + std::to_string(i)));
    frame();
    // Destroyed during the update walk, after the killer's turn: an object and a component alone.
    static_cast<Killer*>(c[1])->objects = {&c[6]->gameObject()};
    static_cast<Killer*>(c[1])->parts = {c[7]};
    Ref<Component> gone(*c[6]);
    GameObject& keeps = c[7]->gameObject();
    EXPECT_EQ(frame(), (Trace{"c0:step", "c1:step", "c2:step", "c3:step", "c4:step", "c5:step", "c6:step",
                              "c7:step", "c8:step", "c9:step", "c0:update", "c1:update", "c2:update", "c3:update",
                              "c4:update", "c5:update", "c8:update", "c9:update", "c0:gui", "c1:gui", "c2:gui",
                              "c3:gui", "c4:gui", "c5:gui", "c8:gui", "c9:gui"}));
    EXPECT_FALSE(gone.alive());
    EXPECT_EQ(keeps.components().size(), 1u);  // only its transform is left
    // More than half gone: the lists close their holes at this reclaim; one added meanwhile goes last.
    for (int i : {0, 5, 8, 9}) engine.destroy(c[i]->gameObject());
    add<Everything>("late");
    frame();
    EXPECT_EQ(frame(), walks({"c1", "c2", "c3", "c4", "late"}));
    engine.destroy(c[2]->gameObject());
    engine.destroy(c[4]->gameObject());
    EXPECT_EQ(frame(), walks({"c1", "c3", "late"}));
    std::vector<std::string> names;
    for (const auto& o : engine.objects())
        if (o) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"c1", "c3", "c7", "late"}));
    add<Everything>("last");
    EXPECT_EQ(frame(), walks({"c1", "c3", "late", "last"}));
}

namespace {
// Every callback of a component's life, in the order heard; the trace is known before addComponent runs its
// creation step.
struct Lifecycle : Component {
    static inline Trace* sink = nullptr;
    void note(const char* what) { sink->push_back(std::string("late:") + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("step"); }
    void onUpdate() override { note("update"); }
    void onGuiPass() override { note("gui"); }
};

// Adds a component once, from the callback each kind overrides.
struct Adder : Component {
    std::function<void()> add;
    void fire() {
        if (!add) return;
        auto once = std::move(add);
        add = nullptr;
        once();
    }
};
struct AddsInStep : Adder {
    void onPhysicsStep() override { fire(); }
};
struct AddsInUpdate : Adder {
    void onUpdate() override { fire(); }
};
struct AddsInGui : Adder {
    void onGuiPass() override { fire(); }
};
struct AddsOnTriggerEnter : Adder {
    void onTriggerEnter(Collider&) override { fire(); }
};

enum class AddedFrom { PhysicsStep, Update, GuiPass, TriggerEnter };
std::string addedFromName(AddedFrom from) {
    static const char* const names[] = {"PhysicsStep", "Update", "GuiPass", "TriggerEnter"};
    return names[static_cast<int>(from)];
}

class StartComesFirst : public CallbackListTest, public ::testing::WithParamInterface<AddedFrom> {
protected:
    Adder& adder() {
        auto& go = make("adder");
        switch (GetParam()) {
            case AddedFrom::PhysicsStep: return go.addComponent<AddsInStep>();
            case AddedFrom::Update: return go.addComponent<AddsInUpdate>();
            case AddedFrom::GuiPass: return go.addComponent<AddsInGui>();
            case AddedFrom::TriggerEnter: break;
        }
        // A trigger overlapping a static sphere: the enter comes after the first physics step.
        go.addComponent<SphereCollider>().setTrigger(true);
        make("rock").addComponent<SphereCollider>();
        return go.addComponent<AddsOnTriggerEnter>();
    }
};
}  // namespace

TEST_P(StartComesFirst, AComponentAddedDuringAFrameStartsBeforeItsFirstFrameCallback) {
    Adder& a = adder();
    bool added = false;
    Lifecycle::sink = &trace;
    a.add = [this, &added] {
        make("late").addComponent<Lifecycle>();
        added = true;
    };
    Trace addedFrame;
    for (int i = 0; i < 3 && !added; ++i) addedFrame = frame();
    ASSERT_TRUE(added);
    // Created at once, started at the next start stage, and only then stepped.
    EXPECT_EQ(addedFrame, (Trace{"late:create", "late:enable"}));
    EXPECT_EQ(frame(), (Trace{"late:start", "late:step", "late:update", "late:gui"}));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, StartComesFirst,
                         ::testing::Values(AddedFrom::PhysicsStep, AddedFrom::Update, AddedFrom::GuiPass,
                                           AddedFrom::TriggerEnter),
                         [](const ::testing::TestParamInfo<AddedFrom>& i) { return addedFromName(i.param); });

namespace {
// Every list of the engine through destruction and reclaim, by its slot. A new callback list needs a probe here
// (a component that overrides its callback); one left out of the list's steps fails with the list's name.
struct Counts : Component {
    int walked = 0;
};
struct CountsSteps : Counts {
    void onPhysicsStep() override { ++walked; }
};
struct CountsUpdates : Counts {
    void onUpdate() override { ++walked; }
};
struct CountsGui : Counts {
    void onGuiPass() override { ++walked; }
};

struct ListProbe {
    ListSlot slot;
    const char* name;
    Counts& (*add)(GameObject&);
};
template <class T>
Counts& addProbe(GameObject& o) {
    return o.addComponent<T>();
}
const ListProbe kProbes[] = {
    {kAllSlot, "All", &addProbe<Counts>},
    {kUpdateSlot, "Update", &addProbe<CountsUpdates>},
    {kPhysicsStepSlot, "PhysicsStep", &addProbe<CountsSteps>},
    {kGuiPassSlot, "GuiPass", &addProbe<CountsGui>},
};
const ListProbe* probeFor(std::size_t slot) {
    for (const ListProbe& p : kProbes)
        if (p.slot == slot) return &p;
    return nullptr;
}

enum class Goes { WithItsObject, Alone };
using ListCase = std::tuple<std::size_t, Goes>;

class EveryList : public EngineFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    const HoledList<Component*>& list() const { return engine.list(static_cast<ListSlot>(std::get<0>(GetParam()))); }
    int entriesOf(const void* part) const {
        int n = 0;
        for (Component* c : list().items()) n += static_cast<const void*>(c) == part;
        return n;
    }
};
}  // namespace

TEST_P(EveryList, ADestroyedComponentLeavesItsListAtReclaimAndTheRestAreStillWalked) {
    const auto [slot, goes] = GetParam();
    const ListProbe* probe = probeFor(slot);
    ASSERT_NE(probe, nullptr) << "list slot " << slot
                              << " has no probe in kProbes: add a component that overrides its callback";
    const bool walked = slot != kAllSlot;
    std::vector<Counts*> parts;
    for (int i = 0; i < 6; ++i) parts.push_back(&probe->add(make("part" + std::to_string(i))));
    step(1, engine.timeState().fixedDeltaTime);
    for (Counts* p : parts) {
        EXPECT_EQ(entriesOf(p), 1) << "a component is not on the " << probe->name << " list once";
        EXPECT_EQ(p->walked, walked ? 1 : 0)
            << "the " << probe->name
            << " list is not walked once a frame: is its bit marked in Component::overriddenBy "
               "and its walk called at its stage?";
    }
    // Most of them go, so the list has more holes than entries unless it closes them.
    std::vector<const void*> gone;
    for (int i = 0; i < 5; ++i) {
        gone.push_back(parts[i]);
        if (goes == Goes::WithItsObject) engine.destroy(parts[i]->gameObject());
        else engine.destroy(*parts[i]);
    }
    step(1, engine.timeState().fixedDeltaTime);
    for (const void* g : gone)
        EXPECT_EQ(entriesOf(g), 0) << "a destroyed component is still on the " << probe->name << " list after reclaim";
    std::size_t live = 0;
    for (Component* c : list().items()) live += c != nullptr;
    EXPECT_LE(2 * (list().size() - live), list().size())
        << "the " << probe->name << " list kept more holes than entries after reclaim";
    Counts& kept = *parts[5];
    EXPECT_EQ(entriesOf(&kept), 1);
    const int before = kept.walked;
    step(1, engine.timeState().fixedDeltaTime);
    EXPECT_EQ(kept.walked, before + (walked ? 1 : 0)) << "the " << probe->name << " list lost the survivor";
}

INSTANTIATE_TEST_SUITE_P(Slots, EveryList,
                         ::testing::Combine(::testing::Range<std::size_t>(0, kListSlotCount),
                                            ::testing::Values(Goes::WithItsObject, Goes::Alone)),
                         [](const ::testing::TestParamInfo<ListCase>& i) {
                             const ListProbe* p = probeFor(std::get<0>(i.param));
                             return (p ? std::string(p->name) : "Slot" + std::to_string(std::get<0>(i.param))) +
                                    (std::get<1>(i.param) == Goes::WithItsObject ? "_WithItsObject" : "_Alone");
                         });
