#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

/// Position, rotation and scale of a game object, with parenting. Every object has exactly one.
class Transform final : public Component {
public:
    Transform() = default;
    bool receivesCallbacks() const override { return false; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);

    /// World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// Product of the scales up the hierarchy (no shear).
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const { return Quaternion::inverse(rotation()) * world; }
    Vector3 transformVector(const Vector3& local) const;

    void translate(const Vector3& worldDelta) { setPosition(position() + worldDelta); }
    /// Turns so that forward points at target (world up).
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void rotate(const Quaternion& q) { setLocalRotation(localRotation_ * q); }

    Transform* parent() const { return parent_; }
    /// Re-parents; keepWorldPose keeps the world position and rotation, else the local values stay.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[static_cast<std::size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root();
    /// First direct child with that name.
    Transform* find(std::string_view name) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;

    /// Opaque slot of the physics world: its record of this object's colliders and bodies (null when none).
    void* physicsRecord() const { return physicsRecord_; }
    /// Set only by the physics world, when the object's first part joins it and when the last leaves.
    void setPhysicsRecord(void* record) { physicsRecord_ = record; }

    /// Count of pose changes (this or a parent); grows whenever the world pose may have changed.
    std::uint64_t poseVersion() const;
    /// Transforms whose pose changed since the last drain (their descendants moved too); writing the value already
    /// held marks nothing. The physics world drains it at each step and on syncTransforms; the callback must not
    /// change transforms.
    template <class F>
    static void drainMoved(F&& onMoved) {
        auto& list = movedList();
        // A crowd's transforms, objects and physics records are cache misses one after the other: each is fetched
        // a few transforms ahead, the object and record once the transform is there.
        constexpr std::size_t kFar = 8, kNear = 4;
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kFar < n) prefetch(list[i + kFar]);
            if (i + kNear < n) {
                const Transform* next = list[i + kNear];
                prefetch(&next->gameObject());
                prefetch(next->physicsRecord_);
            }
            Transform* t = list[i];
            t->movedIndex_ = -1;
            onMoved(*t);
        }
        list.clear();
    }

private:
    friend class Engine;
    void detachFromParent();
    void touched();
    void forgetMoved();
    static std::vector<Transform*>& movedList();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    long movedIndex_ = -1;
    void* physicsRecord_ = nullptr;

public:
    ~Transform() override;
};

}  // namespace platform
