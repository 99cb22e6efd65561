#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Type of an animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter with its default value (the field matching the type is used).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// Defaults by type (a trigger starts unset).
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// An operation called by name on the animator's object when the state passes normalizedTime (0..1).
struct AnimationEvent {
    float normalizedTime = 0;
    std::string operation;
};

/// A state playing one clip.
struct AnimatorState {
    std::string name;
    /// Clip length in seconds.
    float length = 1;
    bool loop = false;
    /// Sorted by normalized time when added through the controller's helpers.
    std::vector<AnimationEvent> events;
    /// State cross-faded to when a non-looping state ends; empty: the state holds its last pose.
    std::string next;
    float nextFadeSeconds = 0;
};

/// A transition taken when its parameter is a set trigger, or a bool equal to boolValue.
struct AnimatorTransition {
    /// Source state; empty means any state.
    std::string from;
    std::string to;
    /// A trigger or bool parameter of the controller.
    std::string parameter;
    bool boolValue = true;
    float fadeSeconds = 0;
};

/// A layer: its states (the first is the default), transitions, and whether it runs the IK pass.
struct AnimatorLayer {
    std::string name;
    /// The animator calls onIKPass(layer) on its object's components for this layer.
    bool ikPass = false;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

/// Plain data describing an animator's parameters, layers, states and transitions; shared by std::shared_ptr
/// between animators. Not changed while animators use it, except by adding to it before play.
class AnimatorController {
public:
    /// Declared parameters; an animator starts from their defaults.
    std::vector<AnimatorParameter> parameters;
    /// Layers by index; layer 0 is the base layer.
    std::vector<AnimatorLayer> layers;

    /// Adds a parameter (a second one of the same name is ignored).
    AnimatorController& addFloat(std::string name, float defaultValue = 0);
    AnimatorController& addInt(std::string name, int defaultValue = 0);
    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addTrigger(std::string name);
    /// Adds a layer; layer 0 exists as soon as a state is added to it.
    AnimatorController& addLayer(std::string name, bool ikPass = false);
    /// Adds a state to a layer (layers up to `layer` are created as needed).
    AnimatorController& addState(std::string name, float lengthSeconds, bool loop, int layer = 0);
    /// Adds a clip event to an existing state; unknown states are ignored with a warning.
    AnimatorController& addEvent(std::string_view state, float normalizedTime, std::string operation, int layer = 0);
    /// Sets the state that follows a non-looping state when it ends.
    AnimatorController& setNext(std::string_view state, std::string next, float fadeSeconds, int layer = 0);
    /// Adds a transition on a trigger, or on a bool parameter equal to boolValue; from "" means any state.
    AnimatorController& addTransition(std::string from, std::string to, std::string parameter, float fadeSeconds,
                                      bool boolValue = true, int layer = 0);

    /// Index of the named parameter, or -1.
    int findParameter(std::string_view name) const;
    /// Index of the named state in a layer, or -1 (also for a missing layer).
    int findState(int layer, std::string_view name) const;

private:
    AnimatorLayer& layerAt(int layer);
    AnimatorController& addParameter(AnimatorParameter p);
};

}  // namespace platform
