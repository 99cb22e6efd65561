#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AvatarIKGoal.h"
#include "platform/core/Component.h"
#include "platform/core/HoledList.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

class AnimationSystem;

/// Plays the states of an AnimatorController per layer, holds its parameters and IK goals. Advanced by the
/// AnimationSystem in the animation stage while the component is active and enabled.
/// With a controller, unknown parameter, state or layer names log one warning per call and change nothing.
/// Without a controller, parameters are created on first set and play/crossFade only record the state name
/// (there is no clip, so the normalized time stays where play put it).
class Animator : public Component {
public:
    /// Shared controller data; may be null. Assigning another controller resets parameters and states on next use.
    std::shared_ptr<AnimatorController> controller;
    /// Playback rate of every layer (scales state time and fades); a negative rate holds like 0.
    float speed = 1;

    /// Parameter setters and getters by name; a getter of an unknown name gives 0 / false.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// A trigger stays set until a transition consumes it or resetTrigger clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTriggerSet(std::string_view name) const;
    /// True when the controller declares the parameter (or, without one, it was set).
    bool hasParameter(std::string_view name) const;

    /// Switches the layer to a state at once, at normalizedTime (0..1), ending any cross-fade.
    void play(const std::string& state, int layer = 0, float normalizedTime = 0);
    /// Fades to a state over fadeSeconds of animator time; during the fade the current state is still the old one.
    /// A fade of 0 or less is play.
    void crossFade(const std::string& state, float fadeSeconds, int layer = 0);

    /// Name of the layer's current state ("" when none).
    const std::string& currentStateName(int layer = 0) const;
    /// Name of the state being faded to ("" when not in a transition).
    const std::string& nextStateName(int layer = 0) const;
    bool isInState(std::string_view name, int layer = 0) const;
    /// Normalized time of the current state: 0..1 for one pass; a looping state counts its passes in the
    /// integer part; a non-looping state stops at 1.
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    /// IK goals, read and written in the IK pass; weights are clamped to 0..1.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setIKPosition(AvatarIKGoal goal, const Vector3& position);
    void setIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    Vector3 getIKPosition(AvatarIKGoal goal) const;
    Quaternion getIKRotation(AvatarIKGoal goal) const;

    /// Switches the IK pass of a layer (overrides the controller's flag; creates the layer without a controller).
    void setLayerIK(int layer, bool on);
    bool layerIK(int layer) const;
    /// Number of layers (controller's, or those used so far without one).
    int layerCount() const;

    /// Calls the named operation on every component of this animator's object, as a clip event does.
    void fireEvent(const std::string& operation);

    /// Registers with the engine's AnimationSystem.
    void onCreate() override;
    /// Leaves the AnimationSystem.
    void onDestroy() override;

private:
    friend class AnimationSystem;

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRuntime {
        std::string state;
        int stateIndex = -1;
        float normalized = 0;
        std::string next;
        int nextIndex = -1;
        float nextNormalized = 0;
        float fadeSeconds = 0;
        float fadeElapsed = 0;
        bool inTransition = false;
        bool ik = false;
        std::uint32_t serial = 0;  // changes whenever the layer changes state, so event walks notice
    };
    struct IKGoalState {
        float positionWeight = 0;
        float rotationWeight = 0;
        Vector3 position{};
        Quaternion rotation{};
    };

    /// One animation stage: state time, clip events, transitions, fades, then the IK pass.
    void advance(float dt);
    void advanceLayer(std::size_t layer, float dt, const AnimatorController& c);
    void fireEvents(std::size_t layer, const AnimatorState& s, float from, float to, bool ended, bool target);
    bool layerChanged(std::size_t layer, std::uint32_t serial) const;
    void resolveTransitions(std::size_t layer, const AnimatorController& c);
    void runIKPass();

    void bind() const;
    Parameter* findParameter(std::string_view name, AnimatorParameterType type, const char* typeName, bool create);
    const Parameter* readParameter(std::string_view name, AnimatorParameterType type, const char* typeName) const;
    LayerRuntime* layerFor(int layer, bool create);
    const LayerRuntime* layerFor(int layer) const;
    const AnimatorState* stateOf(std::size_t layer, int index) const;
    void enter(LayerRuntime& l, const std::string& name, int index, float normalizedTime);
    void beginFade(LayerRuntime& l, const std::string& name, int index, float fadeSeconds);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<Parameter> params_;
    mutable std::vector<LayerRuntime> layers_ = std::vector<LayerRuntime>(1);
    std::array<IKGoalState, 4> ik_{};
    bool registered_ = false;
    std::uint32_t systemSlot_ = HoledList<Animator*>::kNone;  // place in the animation system's list while registered
};

}  // namespace platform
