/*
 * Builds an object around its transform and keeps the cached activity flag in step with the tree.
 * Changes are stored first and reported to the engine afterwards, so code the engine runs in
 * response reads the new state.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the transform they may reach in their destructors.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::setLayer(int l) {
    // Out-of-range numbers are clamped: 40 becomes 31, and on an object already at 31 that
    // notifies nobody.
    const int layer = l < 0 ? 0 : (l > 31 ? 31 : l);
    if (layer == layer_) return;
    layer_ = layer;
    if (transform_->physicsRecord()) engine_->objectChanged(*this);
}

void GameObject::setPersistent(bool p) {
    // Only roots persist; a child follows its root.
    persistent_ = p;
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active != activeInHierarchy_) {
        activeInHierarchy_ = active;
        if (transform_->physicsRecord()) engine_->objectChanged(*this);
    }
    // Each child reads this object's flag, so the flag must be written before the descent. Under
    // an inactive parent, a child whose own flag is on still becomes inactive.
    for (Transform* child : transform_->children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActiveInHierarchy();
    engine_->activationChanged(*this);
}

void GameObject::hierarchyChanged() { engine_->activationChanged(*this); }

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t overridden) {
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->callbacks_ = c->receivesCallbacks();
    c->overridden_ = c->callbacks_ ? overridden : std::uint8_t{0};
    // Stays valid after the move, because the list owns a pointer and not the component itself.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->componentAdded(ref);
}

}  // namespace platform
