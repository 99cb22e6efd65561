#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;

/// A scene object: name, tag, layer, active flag, a transform and its components. Created by the engine.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Layer number 0..31.
    int layer() const { return layer_; }
    void setLayer(int l);
    /// Survives single scene loads.
    bool persistent() const { return persistent_; }
    void setPersistent(bool p);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's (kept up to date on activation and re-parenting, so reading it is cheap).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object; components of the subtree get onEnable/onDisable, and deactivation stops their routines.
    void setActive(bool on);

    /// Adds a component (creation runs when the scene or batch is complete, or at once during play).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // T is the exact class constructed, so its overrides are known here, once, with no lookup per frame.
        attach(std::move(c), Component::overriddenBy<T>());
        return ref;
    }

    /// First live component of type T on this object.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects are skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then up through the parents.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Called by Transform when the parent changed (activity may change with it).
    void hierarchyChanged();

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, std::uint8_t overridden);
    // Recomputes the cached flag of this object and its subtree from the own flags and the parent's; runs before
    // any activation callback, so every callback reads the new state of the whole subtree.
    void refreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool activeInHierarchy_ = true;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t objectSlot_ = UINT32_MAX;  // place in the engine's object list
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

}  // namespace platform
