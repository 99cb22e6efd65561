/*
 * Plays a controller's states on independent layers, fires their clip events, and picks state
 * changes from named parameters. Public calls first go through bind(), directly or by a lookup,
 * which rebuilds parameters and layers when the controller pointer has changed. advance() then
 * runs one frame in a fixed order: time and events of every layer, transitions and finished fades
 * of every layer, and last the IK callbacks. Event callbacks may play another state, swap the
 * controller or destroy the animator, so each layer carries a serial number that the stepping code
 * compares after calling out.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace platform {

namespace {
// Name getters return a reference, so the empty result needs storage that outlives the call.
const std::string kEmpty;

// Values above 3 share the last slot, which keeps the index inside the four-entry goal array.
std::size_t goalIndex(AvatarIKGoal g) { return std::min<std::size_t>(static_cast<std::size_t>(g), 3); }

void warnMissingParameter(std::string_view name) {
    Log::warning("Animator: parameter '" + std::string(name) + "' does not exist");
}

// Shortest clip the stepping accepts, so a zero length cannot make a pass infinitely short.
constexpr float kMinLength = 1e-4f;
}  // namespace

// The flag keeps a repeated call from adding the animator to the system's list twice.
void Animator::onCreate() {
    if (registered_) return;
    registered_ = true;
    gameObject().engine().service<AnimationSystem>().add(*this);
}

void Animator::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    if (auto* s = gameObject().engine().findService<AnimationSystem>()) s->remove(*this);
}

// Runs lazily from const getters too, hence the mutable members. Only the pointer is compared:
// editing the same controller in place is not picked up, while assigning another one discards
// parameter values, layer states, fades and IK switches.
void Animator::bind() const {
    const AnimatorController* c = controller.get();
    if (bound_ == c) return;
    bound_ = c;
    params_.clear();
    // One default layer remains even for a null controller, so layer 0 can be used right away.
    layers_.assign(1, LayerRuntime{});
    if (!c) return;
    for (const auto& p : c->parameters) params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.assign(std::max<std::size_t>(1, c->layers.size()), LayerRuntime{});
    for (std::size_t i = 0; i < c->layers.size(); ++i) {
        const AnimatorLayer& l = c->layers[i];
        layers_[i].ik = l.ikPass;
        // The first listed state is where a layer starts, at time 0; a layer without states keeps
        // index -1 and is not stepped.
        if (!l.states.empty()) {
            layers_[i].state = l.states.front().name;
            layers_[i].stateIndex = 0;
        }
    }
}

// Finds a parameter for writing. The pointer refers into params_, so it holds only until a
// parameter is added or another controller is bound.
Animator::Parameter* Animator::findParameter(std::string_view name, AnimatorParameterType type, const char* typeName,
                                             bool create) {
    bind();
    for (auto& p : params_) {
        if (p.name != name) continue;
        if (controller && p.type != type) {
            Log::warning("Animator: parameter '" + std::string(name) + "' is not a " + typeName);
            return nullptr;
        }
        // Changes something only without a controller, where the last setter decides the type. The
        // values have separate fields: setFloat("x", 2) followed by setBool("x", true) leaves a
        // Bool whose f is still 2.
        p.type = type;
        return &p;
    }
    if (controller) {
        warnMissingParameter(name);
        return nullptr;
    }
    // Clearing a trigger that was never set passes false here, so it does not create the
    // parameter.
    if (!create) return nullptr;
    params_.push_back({std::string(name), type});
    return &params_.back();
}

// Without a controller the type is not checked and a missing name is silent; the getter then
// returns the field it asked for, or 0 / false.
const Animator::Parameter* Animator::readParameter(std::string_view name, AnimatorParameterType type,
                                                   const char* typeName) const {
    bind();
    for (const auto& p : params_) {
        if (p.name != name) continue;
        if (controller && p.type != type) {
            Log::warning("Animator: parameter '" + std::string(name) + "' is not a " + typeName);
            return nullptr;
        }
        return &p;
    }
    if (controller) warnMissingParameter(name);
    return nullptr;
}

void Animator::setFloat(std::string_view name, float value) {
    if (auto* p = findParameter(name, AnimatorParameterType::Float, "float", true)) p->f = value;
}
float Animator::getFloat(std::string_view name) const {
    auto* p = readParameter(name, AnimatorParameterType::Float, "float");
    return p ? p->f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (auto* p = findParameter(name, AnimatorParameterType::Int, "int", true)) p->i = value;
}
int Animator::getInteger(std::string_view name) const {
    auto* p = readParameter(name, AnimatorParameterType::Int, "int");
    return p ? p->i : 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (auto* p = findParameter(name, AnimatorParameterType::Bool, "bool", true)) p->b = value;
}
bool Animator::getBool(std::string_view name) const {
    auto* p = readParameter(name, AnimatorParameterType::Bool, "bool");
    return p && p->b;
}
void Animator::setTrigger(std::string_view name) {
    if (auto* p = findParameter(name, AnimatorParameterType::Trigger, "trigger", true)) p->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (auto* p = findParameter(name, AnimatorParameterType::Trigger, "trigger", false)) p->b = false;
}
bool Animator::getTriggerSet(std::string_view name) const {
    auto* p = readParameter(name, AnimatorParameterType::Trigger, "trigger");
    return p && p->b;
}

bool Animator::hasParameter(std::string_view name) const {
    bind();
    for (const auto& p : params_)
        if (p.name == name) return true;
    return false;
}

// Growing the vector can move the layers, so pointers from an earlier call must not be kept. First
// use of layer 5 without a controller creates layers up to 5, six in all.
Animator::LayerRuntime* Animator::layerFor(int layer, bool create) {
    bind();
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return &layers_[static_cast<std::size_t>(layer)];
    // Without a controller layers come into being as they are used; a bound keeps a typo from allocating wildly.
    if (create && !controller && layer >= 0 && layer < 32) {
        layers_.resize(static_cast<std::size_t>(layer) + 1);
        return &layers_[static_cast<std::size_t>(layer)];
    }
    if (controller || layer < 0 || create) Log::warning("Animator: layer " + std::to_string(layer) + " does not exist");
    return nullptr;
}

const Animator::LayerRuntime* Animator::layerFor(int layer) const {
    bind();
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return &layers_[static_cast<std::size_t>(layer)];
    // Without a controller, asking about a layer not used so far is ordinary and gives the default
    // silently.
    if (controller || layer < 0) Log::warning("Animator: layer " + std::to_string(layer) + " does not exist");
    return nullptr;
}

// Gives null for index -1, which marks a layer with no clip, and for indexes outside the
// controller's data; callers skip stepping then.
const AnimatorState* Animator::stateOf(std::size_t layer, int index) const {
    const AnimatorController* c = controller.get();
    if (!c || index < 0 || layer >= c->layers.size()) return nullptr;
    const auto& states = c->layers[layer].states;
    if (index >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(index)];
}

// Start times above 1 are kept: 2.5 puts a looping state halfway through its third pass. Negative
// or non-finite times become 0.
void Animator::enter(LayerRuntime& l, const std::string& name, int index, float normalizedTime) {
    // Must come before next is cleared: play(nextStateName()) passes a reference to next itself as
    // the name.
    l.state = name;
    l.stateIndex = index;
    l.normalized = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    l.inTransition = false;
    l.next.clear();
    l.nextIndex = -1;
    l.fadeElapsed = 0;
    ++l.serial;
}

// Written as a negated comparison so that NaN also switches at once. A fade started during another
// replaces its target, and the current state stays the source.
void Animator::beginFade(LayerRuntime& l, const std::string& name, int index, float fadeSeconds) {
    if (!(fadeSeconds > 0.0f)) {
        enter(l, name, index, 0.0f);
        return;
    }
    l.inTransition = true;
    l.next = name;
    l.nextIndex = index;
    l.nextNormalized = 0;
    l.fadeSeconds = fadeSeconds;
    l.fadeElapsed = 0;
    ++l.serial;
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    LayerRuntime* l = layerFor(layer, true);
    if (!l) return;
    int index = -1;
    if (controller) {
        index = controller->findState(layer, state);
        if (index < 0) {
            Log::warning("Animator: state '" + state + "' does not exist");
            return;
        }
    }
    enter(*l, state, index, normalizedTime);
}

void Animator::crossFade(const std::string& state, float fadeSeconds, int layer) {
    LayerRuntime* l = layerFor(layer, true);
    if (!l) return;
    // Layers are stepped only with a controller, so a fade started here would never finish; the
    // state is entered at once.
    if (!controller) {
        enter(*l, state, -1, 0.0f);
        return;
    }
    int index = controller->findState(layer, state);
    if (index < 0) {
        Log::warning("Animator: state '" + state + "' does not exist");
        return;
    }
    beginFade(*l, state, index, fadeSeconds);
}

const std::string& Animator::currentStateName(int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l ? l->state : kEmpty;
}

const std::string& Animator::nextStateName(int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l && l->inTransition ? l->next : kEmpty;
}

bool Animator::isInState(std::string_view name, int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l && l->state == name;
}

float Animator::normalizedTime(int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l ? l->normalized : 0.0f;
}

bool Animator::isInTransition(int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l && l->inTransition;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    // Non-finite weights become 0 before clamping, so even positive infinity gives 0, not 1.
    ik_[goalIndex(goal)].positionWeight = Mathf::clamp01(std::isfinite(weight) ? weight : 0.0f);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[goalIndex(goal)].rotationWeight = Mathf::clamp01(std::isfinite(weight) ? weight : 0.0f);
}
void Animator::setIKPosition(AvatarIKGoal goal, const Vector3& position) { ik_[goalIndex(goal)].position = position; }
void Animator::setIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { ik_[goalIndex(goal)].rotation = rotation; }
float Animator::getIKPositionWeight(AvatarIKGoal goal) const { return ik_[goalIndex(goal)].positionWeight; }
float Animator::getIKRotationWeight(AvatarIKGoal goal) const { return ik_[goalIndex(goal)].rotationWeight; }
Vector3 Animator::getIKPosition(AvatarIKGoal goal) const { return ik_[goalIndex(goal)].position; }
Quaternion Animator::getIKRotation(AvatarIKGoal goal) const { return ik_[goalIndex(goal)].rotation; }

// The switch lasts until another controller is bound, since bind() sets it again from that
// controller's layers.
void Animator::setLayerIK(int layer, bool on) {
    if (LayerRuntime* l = layerFor(layer, true)) l->ik = on;
}

bool Animator::layerIK(int layer) const {
    const LayerRuntime* l = layerFor(layer);
    return l && l->ik;
}

int Animator::layerCount() const {
    bind();
    return static_cast<int>(layers_.size());
}

void Animator::fireEvent(const std::string& operation) { gameObject().engine().sendMessage(gameObject(), operation); }

// Time and events run for all layers before any transition is tested, so a trigger set by an event
// on the last layer can still start a transition on the first one in the same frame.
void Animator::advance(float dt) {
    bind();
    // Keep the data alive even if an event callback swaps the controller out.
    std::shared_ptr<AnimatorController> keep = controller;
    // A step of 0 stops clips and fades, but transitions are still tested and the IK pass still
    // runs.
    float step = dt * (std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f);
    if (keep) {
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            advanceLayer(i, step, *keep);
            // After a swap, layers_ may belong to other data than keep, so the rest of the frame,
            // IK included, is dropped.
            if (isDestroyed() || bound_ != keep.get() || controller.get() != keep.get()) return;
        }
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            resolveTransitions(i, *keep);
            LayerRuntime& l = layers_[i];
            // A small tolerance keeps float sums of equal deltas from running a frame long.
            if (l.inTransition && l.fadeElapsed >= l.fadeSeconds - 1e-5f) {
                // Swapping keeps both name buffers, so changing states does not allocate.
                std::swap(l.state, l.next);
                l.stateIndex = l.nextIndex;
                // The target keeps the time it gained while fading: after a 0.2 s fade into a 1 s
                // clip it goes on from about 0.2 instead of restarting.
                l.normalized = l.nextNormalized;
                l.inTransition = false;
                l.next.clear();
                l.nextIndex = -1;
                l.fadeElapsed = 0;
                ++l.serial;
            }
        }
    }
    runIKPass();
}

// Steps the current state and, during a fade, the target as well; both fire events. With length 2,
// a step of 0.5 adds 0.25 to the normalized time.
void Animator::advanceLayer(std::size_t layer, float dt, const AnimatorController& c) {
    LayerRuntime& l = layers_[layer];
    std::uint32_t serial = l.serial;
    if (const AnimatorState* s = stateOf(layer, l.stateIndex)) {
        float from = l.normalized;
        float to = from + dt / std::max(s->length, kMinLength);
        bool ended = false;
        if (!s->loop && to >= 1.0f) {
            to = 1.0f;
            // True only in the step that reaches the end (0.9 to 1), not while the state rests at
            // 1, so an event at the end does not repeat each frame.
            ended = from < 1.0f;
        }
        // Stored before the events fire, so callbacks read the new time and a play() made by one
        // is not overwritten.
        l.normalized = to;
        fireEvents(layer, *s, from, to, ended, false);
        if (layerChanged(layer, serial)) return;
        // Tested on every step while the state rests at 1, so it also applies when play() started
        // the state at 1. The new fade gets its first time in the next frame.
        if (!s->loop && l.normalized >= 1.0f && !l.inTransition && !s->next.empty()) {
            int index = c.findState(static_cast<int>(layer), s->next);
            if (index >= 0) {
                beginFade(l, s->next, index, s->nextFadeSeconds);
                return;
            }
        }
    }
    if (!l.inTransition) return;
    l.fadeElapsed += dt;
    if (const AnimatorState* n = stateOf(layer, l.nextIndex)) {
        float from = l.nextNormalized;
        float to = from + dt / std::max(n->length, kMinLength);
        bool ended = false;
        if (!n->loop && to >= 1.0f) {
            to = 1.0f;
            ended = from < 1.0f;
        }
        l.nextNormalized = to;
        fireEvents(layer, *n, from, to, ended, true);
    }
}

// The order matters: the layer index is checked before it is used. The serial also reveals a
// restart of the same state, which comparing names would miss.
bool Animator::layerChanged(std::size_t layer, std::uint32_t serial) const {
    return isDestroyed() || bound_ != controller.get() || layer >= layers_.size() || layers_[layer].serial != serial;
}

void Animator::fireEvents(std::size_t layer, const AnimatorState& s, float from, float to, bool ended, bool target) {
    // A step that moves no time fires nothing, which also covers a finished clip resting at 1.
    if (s.events.empty() || !(to > from)) return;
    std::uint32_t serial = layers_[layer].serial;
    // Each event fires once per pass: when its time t (per loop) lies in [from, to), or equals the end of a clip
    // that ended this frame. Starting one pass early catches an event at 1.0 that sat exactly on `from`.
    long first = s.loop ? std::max(0L, static_cast<long>(std::floor(from)) - 1) : 0;
    long last = s.loop ? static_cast<long>(std::floor(to)) : 0;
    for (long k = first; k <= last; ++k) {
        // For a loop going from 0.75 to 1.25, k runs from 0 to 1 and an event at 0 fires with k =
        // 1, as t = 1.0. Within one pass events fire in list order, not sorted by time.
        for (const AnimationEvent& e : s.events) {
            float t = static_cast<float>(k) + e.normalizedTime;
            bool hit = (t >= from && t < to) || (ended && t == to);
            if (!hit) continue;
            fireEvent(e.operation);
            // A callback that changed the state (or the fade target) ends this walk.
            if (layerChanged(layer, serial) || (target && !layers_[layer].inTransition)) return;
        }
    }
}

// Starts at most one transition per call: the first in list order whose conditions hold. An empty
// source name matches any state. Nothing is tested during a fade, so a trigger set meanwhile waits
// for its end.
void Animator::resolveTransitions(std::size_t layer, const AnimatorController& c) {
    if (layer >= c.layers.size()) return;
    LayerRuntime& l = layers_[layer];
    if (l.inTransition) return;
    for (const AnimatorTransition& t : c.layers[layer].transitions) {
        if (!t.from.empty() && t.from != l.state) continue;
        Parameter* p = nullptr;
        for (auto& q : params_)
            if (q.name == t.parameter) p = &q;
        if (!p) continue;
        if (p->type == AnimatorParameterType::Trigger) {
            if (!p->b) continue;
        } else if (p->type == AnimatorParameterType::Bool) {
            // A bool condition holds for many frames; never restart the state it already leads to.
            if (p->b != t.boolValue || t.to == l.state) continue;
        } else {
            // Float and Int parameters do not start transitions.
            continue;
        }
        int index = c.findState(static_cast<int>(layer), t.to);
        if (index < 0) continue;
        // Consumed only once the target state is known to exist. A layer handled later in the same
        // frame no longer sees the trigger.
        if (p->type == AnimatorParameterType::Trigger) p->b = false;
        beginFade(l, t.to, index, t.fadeSeconds);
        return;
    }
}

void Animator::runIKPass() {
    GameObject& go = gameObject();
    // Indexed, with the size read again each turn, because a callback may call setLayerIK and,
    // without a controller, grow layers_.
    for (std::size_t layer = 0; layer < layers_.size(); ++layer) {
        if (!layers_[layer].ik) continue;
        const auto& comps = go.components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            if (!c.overrides(ComponentCallback::IKPass) || !c.isActiveAndEnabled()) continue;
            c.onIKPass(static_cast<int>(layer));
            // The callback may have destroyed this animator, so no further component or layer is
            // visited.
            if (isDestroyed()) return;
        }
    }
}

}  // namespace platform
