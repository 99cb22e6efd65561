#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/HoledList.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Time.h"

namespace platform {

/// Frame stage being run (routines read it to place end-of-frame waits).
enum class FrameStage { Idle, Begin, Start, Physics, Update, Routines, Tweens, Animation, Gui, EndOfFrame };

/// What each of the engine's component lists holds, indexed by its ListSlot: the components whose class overrides
/// `callback`, walked with `run` at its frame stage. The first list holds every component and is not walked.
struct CallbackList {
    ListSlot slot;
    ComponentCallback callback;
    void (Component::*run)();
};
inline constexpr CallbackList kCallbackLists[] = {
    {kAllSlot, ComponentCallback{}, nullptr},
    {kUpdateSlot, ComponentCallback::Update, &Component::onUpdate},
    {kPhysicsStepSlot, ComponentCallback::PhysicsStep, &Component::onPhysicsStep},
    {kGuiPassSlot, ComponentCallback::GuiPass, &Component::onGuiPass},
};
namespace detail {
constexpr bool callbackListsFollowTheirSlots() {
    if (std::size(kCallbackLists) != kListSlotCount) return false;
    for (std::size_t i = 0; i < std::size(kCallbackLists); ++i)
        if (kCallbackLists[i].slot != i || (i != kAllSlot && !kCallbackLists[i].run)) return false;
    return true;
}
}  // namespace detail
static_assert(
    detail::callbackListsFollowTheirSlots(),
    "kCallbackLists needs one entry per ListSlot, in ListSlot order, each list but the first with its callback");

/// The headless engine: owns objects, runs the frame in a fixed order, steps routines and services.
/// One engine exists at a time; Engine::current() reaches it.
class Engine {
public:
    /// Throws std::logic_error while another engine exists: the facades reach one engine, so a second one would
    /// leave the first without its clock, input and physics.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine in use. Without one, throws std::logic_error saying to create an engine first; `what` names
    /// what the caller was using. One predictable branch: facades call it on every read.
    static Engine& current(const char* what = "the engine") {
        if (!current_) [[unlikely]] throwNoEngine(what);
        return *current_;
    }
    static Engine* currentOrNull() { return current_; }

    /// Creates an object (under parent when given). Creation steps of its components are deferred as described
    /// at GameObject::addComponent.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Makes the object, its children and their components absent at once; memory is reclaimed at frame end.
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Destroys every object not marked persistent (a single scene load).
    void destroyScene();
    /// True while the engine is being destroyed: objects go without trigger callbacks.
    bool shuttingDown() const { return shuttingDown_; }

    /// Runs one frame of realDeltaSeconds.
    void frame(float realDeltaSeconds);
    /// Runs n frames of dt each.
    void runFrames(int n, float dt);
    /// Runs frames of dt until `seconds` of unscaled time have passed.
    void runFor(float seconds, float dt);
    /// Runs the creation steps that are pending (scenes built outside a frame run them at the next frame).
    void flushCreation();
    /// While a batch is open, creation steps wait for the batch's end (scene loads, template instantiation).
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    /// Builds an object tree with `build` inside a batch and returns its root.
    GameObject& instantiate(const std::function<GameObject&(Engine&, Transform*)>& build, Transform* parent = nullptr);

    TimeState& timeState() { return time_; }
    const TimeState& timeState() const { return time_; }
    FrameStage stage() const { return stage_; }
    RoutineRunner& routines() { return routines_; }

    /// Sends a message by name to every component of one object; no receiver required.
    void sendMessage(GameObject& target, std::string_view operation);
    /// Calls the named operation of a component after `seconds` of game time.
    void scheduleCall(Component& component, std::string operation, float seconds);
    /// Cancels the pending delayed calls of that name on that component.
    void cancelScheduledCalls(Component& component, std::string_view operation);
    bool isCallScheduled(const Component& component, std::string_view operation) const;

    /// Lookups over the loaded objects (live objects only).
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;
    /// Every live component of type T, in creation order; inactive objects only when asked.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : lists_[kAllSlot].items()) {
            if (!c || c->isDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* c : lists_[kAllSlot].items()) {
            if (!c || c->isDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    /// Root objects in creation order (live ones).
    std::vector<GameObject*> rootObjects() const;
    /// Every object in creation order; the slots of reclaimed objects may be empty.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_.items(); }
    /// One of the component lists, in creation order, with the empty places reclaim left (for tests and tools).
    const HoledList<Component*>& list(ListSlot slot) const { return lists_[slot]; }

    /// The engine's instance of service T, created on first use.
    template <class T>
    T& service() {
        std::size_t id = serviceId<T>();
        if (id >= serviceSlots_.size()) serviceSlots_.resize(id + 1, nullptr);
        if (!serviceSlots_[id]) {
            auto s = std::make_unique<T>(*this);
            serviceSlots_[id] = s.get();
            services_.push_back(std::move(s));
        }
        return *static_cast<T*>(serviceSlots_[id]);
    }
    template <class T>
    T* findService() const {
        std::size_t id = serviceId<T>();
        return id < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[id]) : nullptr;
    }

    /// Called by GameObject.
    void componentAdded(Component& c);
    void activationChanged(GameObject& object);
    void objectChanged(GameObject& object);

private:
    [[noreturn, gnu::cold]] static void throwNoEngine(const char* what);
    static std::size_t nextServiceId();
    template <class T>
    static std::size_t serviceId() {
        static const std::size_t id = nextServiceId();
        return id;
    }

    struct ScheduledCall {
        Ref<Component> target;
        std::string operation;
        double due;
    };

    void create(Component& c);
    void goLive(Component& c);
    void goDead(Component& c);
    void refreshActivation(GameObject& go);
    bool inPending(const Component& c) const;
    void destroyTree(GameObject& go);
    void destroyComponent(Component& c);
    void runStarts();
    void runPhysics();
    /// Runs the list's callback on its live, started components.
    void walk(ListSlot slot);
    void runScheduledCalls();
    void reclaim();
    void unlist(Component& c);
    template <class Visit>
    void forEachChildSnapshot(GameObject& go, Visit&& visit);
    /// The place a component records for the list at `slot` (what HoledList asks for).
    static auto placeIn(std::size_t slot) {
        return [slot](Component& c) -> std::uint32_t& { return c.listSlots_[slot]; };
    }
    static std::uint32_t& objectSlot(GameObject& o) { return o.objectSlot_; }
    bool immediateCreation() const { return inFrame_ && batchDepth_ == 0; }

    static inline Engine* current_ = nullptr;

    TimeState time_;
    FrameStage stage_ = FrameStage::Idle;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    int batchDepth_ = 0;
    float physicsAccumulator_ = 0;

    // Creation order, with the holes reclaimed entries leave (each entry records its place, so leaving costs
    // nothing of what stays).
    HoledList<std::unique_ptr<GameObject>> objects_;
    // By ListSlot: every component, then the components whose class overrides each walked callback, all in
    // creation order.
    std::array<HoledList<Component*>, kListSlotCount> lists_;
    std::vector<Component*> pendingCreate_;   // added, creation step not run yet
    // Children snapshots of the activation walks and destructions in progress, nested ones above the others.
    std::vector<Transform*> childSnapshots_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<GameObject*> doomed_;
    std::vector<Component*> doomedComponents_;
    // The reclaim's own buffers, kept between frames so a frame that destroys something allocates nothing.
    std::vector<GameObject*> reclaiming_;
    std::vector<Component*> reclaimingComponents_;
    std::vector<std::uint32_t> reclaimSlots_;
    std::vector<ScheduledCall> scheduled_;
    RoutineRunner routines_;

    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceSlots_;
};

}  // namespace platform
