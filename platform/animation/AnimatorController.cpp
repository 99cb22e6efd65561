/*
 * Builds an animator controller's data through chainable calls that return the controller itself.
 * Adding a state or transition creates missing layers through layerAt, while addEvent and setNext
 * only look up what exists, so a state must be added before its events or its follow-up state.
 * Lookups compare names one by one in insertion order, and the first match wins.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

// The typed add functions all end here, so a name is unique across types: after addFloat("x"),
// addBool("x") leaves the float parameter and its default in place.
AnimatorController& AnimatorController::addParameter(AnimatorParameter p) {
    if (findParameter(p.name) < 0) parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return addParameter(std::move(p));
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    return addParameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

AnimatorController& AnimatorController::addLayer(std::string name, bool ikPass) {
    AnimatorLayer l;
    l.name = std::move(name);
    l.ikPass = ikPass;
    layers.push_back(std::move(l));
    return *this;
}

// Treats a negative index as layer 0 and fills the gap up to a larger one: with no layers,
// layerAt(2) makes "Base Layer", "Layer 1" and "Layer 2". The returned reference holds only until
// layers grows again.
AnimatorLayer& AnimatorController::layerAt(int layer) {
    if (layer < 0) layer = 0;
    while (static_cast<int>(layers.size()) <= layer) {
        AnimatorLayer l;
        l.name = layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size());
        layers.push_back(std::move(l));
    }
    return layers[static_cast<std::size_t>(layer)];
}

// Names are not checked for duplicates: a second state of the same name in a layer is stored, but
// findState keeps returning the first.
AnimatorController& AnimatorController::addState(std::string name, float lengthSeconds, bool loop, int layer) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = lengthSeconds;
    s.loop = loop;
    layerAt(layer).states.push_back(std::move(s));
    return *this;
}

AnimatorController& AnimatorController::addEvent(std::string_view state, float normalizedTime, std::string operation,
                                                 int layer) {
    int i = findState(layer, state);
    // A found state also proves that layer is in range, so the indexing below needs no check of
    // its own.
    if (i < 0) {
        Log::warning("AnimatorController: state '" + std::string(state) + "' does not exist");
        return *this;
    }
    auto& events = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(i)].events;
    events.push_back({normalizedTime, std::move(operation)});
    // Stable, so events at the same time keep the order they were added in: a at 0.5, b at 0.2, c
    // at 0.5 ends as b, a, c.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    return *this;
}

AnimatorController& AnimatorController::setNext(std::string_view state, std::string next, float fadeSeconds,
                                                int layer) {
    int i = findState(layer, state);
    if (i < 0) {
        Log::warning("AnimatorController: state '" + std::string(state) + "' does not exist");
        return *this;
    }
    auto& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(i)];
    // The name is stored unchecked, so it may refer to a state that is added later.
    s.next = std::move(next);
    s.nextFadeSeconds = fadeSeconds;
    return *this;
}

// No name is looked up here, so transitions can be added before their states and parameter.
AnimatorController& AnimatorController::addTransition(std::string from, std::string to, std::string parameter,
                                                      float fadeSeconds, bool boolValue, int layer) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.parameter = std::move(parameter);
    t.boolValue = boolValue;
    t.fadeSeconds = fadeSeconds;
    layerAt(layer).transitions.push_back(std::move(t));
    return *this;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A negative layer finds nothing here, whereas layerAt maps it to layer 0.
int AnimatorController::findState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
