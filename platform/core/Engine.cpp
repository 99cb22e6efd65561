#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"

namespace platform {

Engine::Engine() {
    if (current_)
        throw std::logic_error("one engine at a time: destroy the current platform::Engine before creating another");
    current_ = this;
}

Engine::~Engine() {
    shuttingDown_ = true;
    // By index: a destruction callback may create objects, which moves the list; those go in the second pass.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->isDestroyed() && !objects_[i]->transform().parent()) destroyTree(*objects_[i]);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->isDestroyed()) destroyTree(*objects_[i]);
    scheduled_.clear();
    objects_.clear();
    for (auto& list : lists_) list.clear();
    // Services go last, newest first: objects may reach them while they are destroyed.
    while (!services_.empty()) services_.pop_back();
    serviceSlots_.clear();
    current_ = nullptr;
}

void Engine::throwNoEngine(const char* what) {
    throw std::logic_error(std::string("no engine: create a platform::Engine before using ") + what);
}

std::size_t Engine::nextServiceId() {
    static std::size_t next = 0;
    return next++;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *made;
    objects_.push(std::move(made), &objectSlot);
    if (parent) {
        go.transform().setParent(parent, false);
    }
    return go;
}

void Engine::componentAdded(Component& c) {
    // Added to an object already destroyed (from a destruction callback): it is gone with the object, never created.
    if (c.gameObject().isDestroyed()) {
        c.markDestroyed();
        return;
    }
    lists_[kAllSlot].push(&c, placeIn(kAllSlot));
    if (!c.callbacks_) {
        c.created_ = true;
        return;
    }
    // Lists keep their place for good: a component switched off and on again is stepped where it was.
    for (std::size_t s = kAllSlot + 1; s < kListSlotCount; ++s)
        if (c.overrides(kCallbackLists[s].callback)) lists_[s].push(&c, placeIn(s));
    pendingCreate_.push_back(&c);
    if (immediateCreation()) flushCreation();
}

void Engine::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) flushCreation();
}

GameObject& Engine::instantiate(const std::function<GameObject&(Engine&, Transform*)>& build, Transform* parent) {
    beginBatch();
    GameObject& root = build(*this, parent);
    endBatch();
    return root;
}

void Engine::flushCreation() {
    // Components waiting for their object's activation stay where they are: nothing is copied at every frame.
    bool due = false;
    for (Component* c : pendingCreate_) {
        if (!c->isDestroyed() && c->gameObject().activeInHierarchy()) {
            due = true;
            break;
        }
    }
    if (!due) return;
    // Every creation step of the batch runs before any start step; inactive objects wait for activation.
    std::vector<Component*> pending;
    pending.swap(pendingCreate_);
    std::vector<Component*> waiting;
    for (Component* c : pending) {
        if (c->isDestroyed()) continue;
        if (!c->gameObject().activeInHierarchy()) {
            waiting.push_back(c);
            continue;
        }
        create(*c);
    }
    // Components added during these creation steps were flushed by the nested calls or are pending now.
    pendingCreate_.insert(pendingCreate_.begin(), waiting.begin(), waiting.end());
}

void Engine::create(Component& c) {
    if (c.created_ || c.isDestroyed()) return;
    c.created_ = true;
    c.onCreate();
    if (c.isDestroyed()) return;
    if (c.enabled_ && c.gameObject().activeInHierarchy()) goLive(c);
}

void Engine::goLive(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.onEnable();
    if (!c.started_ && !c.startQueued_ && !c.isDestroyed()) {
        c.startQueued_ = true;
        startQueue_.push_back(Ref<Component>(c));
    }
}

void Engine::goDead(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Engine::activationChanged(GameObject& object) { refreshActivation(object); }

void Engine::objectChanged(GameObject& object) {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->objectChanged(object);
}

// The children as they were when called, since a callback may re-parent: snapshots on one stack that nested
// calls grow and give back, so steady toggles and destroyed trees reuse its memory.
template <class Visit>
void Engine::forEachChildSnapshot(GameObject& go, Visit&& visit) {
    const auto& children = go.transform().children();
    const std::size_t from = childSnapshots_.size();
    childSnapshots_.insert(childSnapshots_.end(), children.begin(), children.end());
    const std::size_t to = childSnapshots_.size();
    for (std::size_t i = from; i < to; ++i) visit(childSnapshots_[i]->gameObject());
    childSnapshots_.resize(from);
}

void Engine::refreshActivation(GameObject& go) {
    bool active = go.activeInHierarchy();
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.isDestroyed() || !c.callbacks_) continue;
        bool shouldLive = active && c.enabled_;
        if (!c.created_) {
            // Activation during play runs the creation step of a component that waited for it.
            if (active && immediateCreation() && inPending(c)) {
                std::erase(pendingCreate_, &c);
                create(c);
            }
            continue;
        }
        if (shouldLive) {
            goLive(c);
        } else {
            goDead(c);
            if (!active) routines_.stopAll(&c);
        }
    }
    forEachChildSnapshot(go, [this](GameObject& kid) {
        if (!kid.isDestroyed()) refreshActivation(kid);
    });
}

bool Engine::inPending(const Component& c) const {
    return std::find(pendingCreate_.begin(), pendingCreate_.end(), &c) != pendingCreate_.end();
}

void Engine::destroy(GameObject& object) {
    if (object.isDestroyed()) return;
    object.transform().detachFromParent();
    object.refreshActiveInHierarchy();
    destroyTree(object);
}

void Engine::destroyTree(GameObject& go) {
    if (go.isDestroyed()) return;
    go.markDestroyed();
    for (std::size_t i = 0; i < go.components_.size(); ++i) destroyComponent(*go.components_[i]);
    forEachChildSnapshot(go, [this](GameObject& kid) { destroyTree(kid); });
    doomed_.push_back(&go);
}

void Engine::destroyComponent(Component& c) {
    if (c.isDestroyed()) return;
    bool wasCreated = c.created_;
    c.markDestroyed();
    goDead(c);
    routines_.stopAll(&c);
    if (wasCreated && c.callbacks_) c.onDestroy();
}

void Engine::destroy(Component& component) {
    if (component.isDestroyed()) return;
    if (&component == &component.gameObject().transform()) {
        Log::warning("Destroying the transform of an object is not allowed; destroy the object instead.");
        return;
    }
    destroyComponent(component);
    doomedComponents_.push_back(&component);
}

void Engine::destroyScene() {
    // By index over the objects there now: a destruction callback may create objects, which moves the list.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!objects_[i]) continue;
        GameObject& o = *objects_[i];
        if (o.isDestroyed() || o.transform().parent()) continue;
        if (o.persistent()) continue;
        destroy(o);
    }
}

void Engine::sendMessage(GameObject& target, std::string_view operation) {
    if (target.isDestroyed()) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        if (c.isDestroyed()) continue;
        c.callOperation(operation);
        if (target.isDestroyed()) return;
    }
}

void Engine::scheduleCall(Component& component, std::string operation, float seconds) {
    scheduled_.push_back({Ref<Component>(component), std::move(operation), time_.time + seconds});
}

void Engine::cancelScheduledCalls(Component& component, std::string_view operation) {
    Ref<Component> r(component);
    for (auto& s : scheduled_)
        if (s.target.sameHandle(r) && s.operation == operation) s.target.reset();
}

bool Engine::isCallScheduled(const Component& component, std::string_view operation) const {
    Ref<Component> r(const_cast<Component&>(component));
    for (auto& s : scheduled_)
        if (s.target.sameHandle(r) && s.operation == operation) return true;
    return false;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_.items())
        if (o && !o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_.items())
        if (o && !o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

GameObject* Engine::find(std::string_view name) const {
    for (auto& o : objects_.items())
        if (o && !o->isDestroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_.items())
        if (o && !o->isDestroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Engine::runStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        if (c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            c->startQueued_ = false;  // queued again when it goes live
            continue;
        }
        c->started_ = true;
        c->onStart();
    }
    startQueue_.clear();
}

void Engine::runPhysics() {
    float dt = time_.deltaTime;
    physicsAccumulator_ += std::min(dt, time_.maximumDeltaTime);
    const float step = time_.fixedDeltaTime;
    // A small tolerance keeps float sums of equal steps from skipping one.
    while (physicsAccumulator_ >= step - 1e-6f) {
        physicsAccumulator_ -= step;
        time_.inPhysicsStep = true;
        walk(kPhysicsStepSlot);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->physicsStep(step);
        time_.inPhysicsStep = false;
        if (physicsAccumulator_ < 0.0f) physicsAccumulator_ = 0.0f;
    }
}

void Engine::walk(ListSlot slot) {
    const HoledList<Component*>& list = lists_[slot];
    void (Component::*const callback)() = kCallbackLists[slot].run;
    // Components added during the walk wait for their start step; they join the next walk. By index: adding one
    // may move the list.
    // With thousands of components each one's flags are a cache miss: the next few are fetched ahead.
    const std::size_t n = list.size();
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) prefetch(list[i + kAhead]);
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_ || c->isDestroyed()) continue;
        (c->*callback)();
    }
}

void Engine::runScheduledCalls() {
    std::size_t n = scheduled_.size();
    for (std::size_t i = 0; i < n && i < scheduled_.size(); ++i) {
        if (!scheduled_[i].target.isSet() || time_.time < scheduled_[i].due) continue;
        Ref<Component> target = scheduled_[i].target;
        std::string op = std::move(scheduled_[i].operation);
        scheduled_[i].target.reset();
        Component* c = target.get();
        if (c && c->gameObject().activeInHierarchy()) c->callOperation(op);
    }
    std::erase_if(scheduled_, [](const ScheduledCall& s) { return !s.target.isSet() || !s.target.alive(); });
}

void Engine::unlist(Component& c) {
    for (std::size_t s = 0; s < kListSlotCount; ++s) lists_[s].remove(c, placeIn(s));
}

void Engine::reclaim() {
    if (doomed_.empty() && doomedComponents_.empty()) return;
    // Only what was destroyed is visited: each doomed component, and each component of a doomed object, leaves
    // its places in the lists; what stays is not walked (the lists close their holes once half empty).
    reclaiming_.swap(doomed_);
    reclaimingComponents_.swap(doomedComponents_);
    for (Component* c : reclaimingComponents_) unlist(*c);
    for (GameObject* go : reclaiming_)
        for (auto& c : go->components_) unlist(*c);
    for (std::size_t s = 0; s < kListSlotCount; ++s) lists_[s].closeHolesIfSparse(placeIn(s));
    if (!pendingCreate_.empty()) std::erase_if(pendingCreate_, [](Component* c) { return c->isDestroyed(); });
    for (Component* c : reclaimingComponents_) {
        GameObject& go = c->gameObject();
        if (go.isDestroyed()) continue;  // freed with its object
        auto& list = go.components_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                list.erase(it);
                break;
            }
        }
    }
    reclaimingComponents_.clear();
    // Unlink doomed trees before deleting, so no transform points at freed memory. Inside a doomed tree the links
    // are simply dropped (both ends go), which keeps clearing a wide tree linear.
    for (GameObject* go : reclaiming_) {
        Transform& t = go->transform();
        if (t.parent_ && t.parent_->gameObject().isDestroyed()) t.parent_ = nullptr;
        else t.detachFromParent();
    }
    for (GameObject* go : reclaiming_) {
        // A live object parented here after the destruction becomes a root.
        for (Transform* kid : go->transform().children_) {
            kid->parent_ = nullptr;
            if (!kid->gameObject().isDestroyed()) kid->gameObject().refreshActiveInHierarchy();
        }
        go->transform().children_.clear();
    }
    // Deleted in creation order, as a pass over the whole list would.
    reclaimSlots_.clear();
    for (GameObject* go : reclaiming_) reclaimSlots_.push_back(go->objectSlot_);
    reclaiming_.clear();
    std::sort(reclaimSlots_.begin(), reclaimSlots_.end());
    for (std::uint32_t slot : reclaimSlots_) objects_.emptyAt(slot);
    objects_.closeHolesIfSparse(&objectSlot);
}

void Engine::frame(float realDeltaSeconds) {
    if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    inFrame_ = true;
    stage_ = FrameStage::Begin;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.deltaTime = std::min(realDeltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledTime += realDeltaSeconds;
    time_.time += time_.deltaTime;
    flushCreation();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->frameBegin();

    stage_ = FrameStage::Start;
    runStarts();
    stage_ = FrameStage::Physics;
    runPhysics();
    stage_ = FrameStage::Update;
    walk(kUpdateSlot);
    stage_ = FrameStage::Routines;
    routines_.resumeTimed();
    runScheduledCalls();
    stage_ = FrameStage::Tweens;
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->tweenStage(time_.deltaTime);
    stage_ = FrameStage::Animation;
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->animationStage(time_.deltaTime);
    stage_ = FrameStage::Gui;
    walk(kGuiPassSlot);
    stage_ = FrameStage::EndOfFrame;
    routines_.resumeEndOfFrame();
    reclaim();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->frameEnd();
    reclaim();
    stage_ = FrameStage::Idle;
    inFrame_ = false;
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void Engine::runFor(float seconds, float dt) {
    double end = time_.unscaledTime + seconds - dt * 0.5;
    while (time_.unscaledTime < end) frame(dt);
}

}  // namespace platform
