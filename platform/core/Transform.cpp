/*
 * Keeps each object's pose relative to its parent and derives world values by walking up the
 * parent chain on every read; no world pose is cached. The local setters compare bits first and
 * call touched() on a real change, which raises the version and queues the transform in a shared
 * list for drainMoved(). Children of a changed transform are not queued themselves. Parent and
 * child links point both ways and must be changed together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"

namespace platform {

// One list serves the whole process, not one per engine. It holds raw pointers, so a transform has
// to leave it before it is destroyed.
std::vector<Transform*>& Transform::movedList() {
    static std::vector<Transform*> list;
    return list;
}

// Leaves the moved list and the parent so that neither keeps a dangling pointer. Children are not
// destroyed here; they become roots.
Transform::~Transform() {
    forgetMoved();
    detachFromParent();
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->gameObject().refreshActiveInHierarchy();
    }
}

// Removes in constant time by moving the last entry into the freed slot, so list order is not
// kept: taking A out of A, B, C leaves C, B, and C's index becomes 0. When this is itself the last
// entry, the move writes its own index back, which is why that index is cleared at the very end.
void Transform::forgetMoved() {
    if (movedIndex_ < 0) return;
    auto& list = movedList();
    auto i = static_cast<std::size_t>(movedIndex_);
    list[i] = list.back();
    list[i]->movedIndex_ = movedIndex_;
    list.pop_back();
    movedIndex_ = -1;
}

// An index of 0 or more means already queued, so ten changes between two drains raise version_ by
// ten but leave one list entry.
void Transform::touched() {
    ++version_;
    if (movedIndex_ < 0) {
        auto& list = movedList();
        movedIndex_ = static_cast<long>(list.size());
        list.push_back(this);
    }
}

// Summing up the chain lets a change to an ancestor show here without visiting its descendants:
// versions 3, 1 and 2 give 6.
std::uint64_t Transform::poseVersion() const {
    std::uint64_t v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v += p->version_;
    return v;
}

void Transform::setLocalPosition(const Vector3& p) {
    if (Mathf::sameBits(p, localPosition_)) return;
    localPosition_ = p;
    touched();
}

void Transform::setLocalRotation(const Quaternion& q) {
    Quaternion n = q.normalized();
    // The normalized value is compared because that is the one stored.
    if (Mathf::sameBits(n, localRotation_)) return;
    localRotation_ = n;
    touched();
}

void Transform::setLocalScale(const Vector3& s) {
    if (Mathf::sameBits(s, localScale_)) return;
    localScale_ = s;
    touched();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
    Quaternion local = parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q.normalized();
    if (Mathf::sameBits(local, localRotation_)) return;
    localRotation_ = local;
    touched();
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

// Applies scale, then rotation, then offset, and passes the result up to the parent. With scale 2,
// no rotation and position (1, 0, 0), a root maps (3, 0, 0) to (7, 0, 0).
Vector3 Transform::transformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * Vector3::scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vector3 Transform::transformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * Vector3::scale(localScale_, local);
    return parent_ ? parent_->transformVector(v) : v;
}

// Undoes transformPoint() in the opposite order, starting from the outermost ancestor. An axis
// with zero scale cannot be inverted and gives 0.
Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 local = Quaternion::inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target at the current position gives no direction, so the rotation is left alone.
    if (d.sqrMagnitude() > 0.0f) setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;
    // The world pose has to be read before the links change, since these calls go through the old
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    gameObject().refreshActiveInHierarchy();
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * wr).normalized() : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // Scale is carried over per axis: a world scale of 6 under a parent scale of 2 becomes a
        // local 3.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // Needed even when the local values stay, because the world pose may differ under the new
    // parent.
    touched();
    gameObject().hierarchyChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

// The walk starts at this, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace platform
