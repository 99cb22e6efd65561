#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
class Engine;

/// The callbacks the engine visits only on components whose class overrides them (one bit each).
enum class ComponentCallback : std::uint8_t {
    Update = 1u << 0,
    PhysicsStep = 1u << 1,
    GuiPass = 1u << 2,
    TriggerEnter = 1u << 3,
    TriggerExit = 1u << 4,
    IKPass = 1u << 5,
};

/// The engine's lists of components, each a place in Component::listSlots_: every component first, then one list
/// per callback walked each frame (kCallbackLists in Engine.h names the callback of each). Count last: it sizes the
/// places and the engine's lists.
enum ListSlot : std::size_t { kAllSlot, kUpdateSlot, kPhysicsStepSlot, kGuiPassSlot, kListSlotCount };

/// Base of everything attached to a game object. Callbacks are empty by default; the engine calls them on the
/// main thread in the frame order. No callback may delete an object directly: destroy() defers reclaiming.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    /// The component's own switch; callbacks run only while it is on and its object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    /// Switches the component; runs onEnable/onDisable when that changes whether it is live.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    /// Creation step: runs once, when the component's scene (or batch) is complete and its object is active.
    virtual void onCreate() {}
    /// Runs after onCreate and whenever the component becomes live again.
    virtual void onEnable() {}
    /// Start step: before the component's first physics step and first frame step.
    virtual void onStart() {}
    /// Per-frame step (stage 4), in creation order.
    virtual void onUpdate() {}
    /// Per physics step, before the physics world steps; the frame delta reads the physics step length.
    virtual void onPhysicsStep() {}
    /// A collider entered a trigger volume on this object (or this object's collider entered one); after the step.
    virtual void onTriggerEnter(Collider&) {}
    /// A collider left a trigger volume (also when it is switched off or destroyed inside it).
    virtual void onTriggerExit(Collider&) {}
    /// Animation IK pass of an animator on this object, once per IK-enabled layer.
    virtual void onIKPass(int /*layer*/) {}
    /// Immediate-mode UI pass (stage 8).
    virtual void onGuiPass() {}
    /// The component stops being live (switched off, object deactivated or destroyed).
    virtual void onDisable() {}
    /// The component is destroyed; its handles already read absent.
    virtual void onDestroy() {}

    /// Runs the named scene-bindable operation; false when this class has none of that name.
    virtual bool callOperation(std::string_view /*name*/) { return false; }

    /// Starts a routine owned by this component (first step runs inside the call). On an inactive or destroyed
    /// object it does not start: one warning, an empty handle.
    RoutineHandle startRoutine(Routine routine);
    /// Stops a routine by handle; a finished or empty handle does nothing.
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    /// Component lookups on the own object (nullptr when absent).
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Whether the engine calls the per-object callbacks (transforms and pure data components opt out).
    /// Read once, when the component is added; the engine keeps the answer.
    virtual bool receivesCallbacks() const { return true; }
    /// True when the component's class overrides that callback and receives callbacks; fixed when it is added.
    bool overrides(ComponentCallback callback) const {
        return (overridden_ & static_cast<std::uint8_t>(callback)) != 0;
    }

    /// The callbacks class T overrides, anywhere between Component and T (a compile-time answer).
    template <class T>
    static constexpr std::uint8_t overriddenBy();

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineRunner;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept beside the object pointer: read on every frame path
    std::uint8_t overridden_ = 0;  // ComponentCallback bits; zero for transforms and pure data components
    bool callbacks_ = false;       // receivesCallbacks(), read once when added
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    // Places in the engine's component lists, by ListSlot; none until listed.
    std::array<std::uint32_t, kListSlotCount> listSlots_ = unlisted();
    static constexpr std::array<std::uint32_t, kListSlotCount> unlisted() {
        std::array<std::uint32_t, kListSlotCount> none{};
        none.fill(UINT32_MAX);
        return none;
    }
    // First and last of the running routines it owns (places in the runner's list, chained in list order).
    std::uint32_t firstRoutine_ = UINT32_MAX;
    std::uint32_t lastRoutine_ = UINT32_MAX;
};

namespace detail {
// `&T::onX` has type `R (X::*)(...)` where X is the class nearest to T that declares onX, so it is Component's own
// type exactly when no class from Component down to T overrides it. An override that cannot be named from here
// (private, or overloaded) counts as overriding: visiting it is always correct.
#define PLATFORM_DECLARED_BELOW_COMPONENT(member)                                       \
    template <class T>                                                                  \
    constexpr bool member##DeclaredBelowComponent() {                                   \
        if constexpr (requires { &T::member; })                                         \
            return !std::is_same_v<decltype(&T::member), decltype(&Component::member)>; \
        else return true;                                                               \
    }
PLATFORM_DECLARED_BELOW_COMPONENT(onUpdate)
PLATFORM_DECLARED_BELOW_COMPONENT(onPhysicsStep)
PLATFORM_DECLARED_BELOW_COMPONENT(onGuiPass)
PLATFORM_DECLARED_BELOW_COMPONENT(onTriggerEnter)
PLATFORM_DECLARED_BELOW_COMPONENT(onTriggerExit)
PLATFORM_DECLARED_BELOW_COMPONENT(onIKPass)
#undef PLATFORM_DECLARED_BELOW_COMPONENT
}  // namespace detail

template <class T>
constexpr std::uint8_t Component::overriddenBy() {
    using C = ComponentCallback;
    std::uint8_t bits = 0;
    auto mark = [&bits](bool on, C callback) {
        if (on) bits = static_cast<std::uint8_t>(bits | static_cast<std::uint8_t>(callback));
    };
    mark(detail::onUpdateDeclaredBelowComponent<T>(), C::Update);
    mark(detail::onPhysicsStepDeclaredBelowComponent<T>(), C::PhysicsStep);
    mark(detail::onGuiPassDeclaredBelowComponent<T>(), C::GuiPass);
    mark(detail::onTriggerEnterDeclaredBelowComponent<T>(), C::TriggerEnter);
    mark(detail::onTriggerExitDeclaredBelowComponent<T>(), C::TriggerExit);
    mark(detail::onIKPassDeclaredBelowComponent<T>(), C::IKPass);
    return bits;
}

/// A static table of a class's scene-bindable operations (name -> member without arguments).
template <class C, std::size_t N>
struct OperationTable {
    std::array<std::pair<std::string_view, void (C::*)()>, N> entries;
    bool call(C* self, std::string_view name) const {
        for (auto& [n, fn] : entries) {
            if (n == name) {
                (self->*fn)();
                return true;
            }
        }
        return false;
    }
};

}  // namespace platform
