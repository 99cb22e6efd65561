#pragma once
#include <cstddef>
#include <vector>

namespace platform {

struct ColliderBody;
struct RigidBodyState;

/// One registered part of a game object in the physics world: a collider or a body.
struct PhysicsPart {
    ColliderBody* collider = nullptr;
    RigidBodyState* body = nullptr;
};

/// The registered parts of one object, in the order of its components. The first two live inside the list itself
/// (most objects have a collider and a body), so the sync of a moved object finds them on its record's cache line
/// instead of behind a second allocation; an object with more keeps all of them in a vector.
class PhysicsPartList {
public:
    const PhysicsPart* begin() const { return data(); }
    const PhysicsPart* end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const PhysicsPart& operator[](std::size_t i) const { return data()[i]; }

    void push_back(const PhysicsPart& part) {
        if (!spilled_ && size_ < kInline) {
            inline_[size_++] = part;
            return;
        }
        if (!spilled_) {
            spill_.assign(inline_, inline_ + size_);
            spilled_ = true;
        }
        spill_.push_back(part);
        ++size_;
    }
    void clear() {
        spill_.clear();  // keeps its capacity for the next relist
        spilled_ = false;
        size_ = 0;
    }
    /// Removes the parts the predicate picks, keeping the order of the others.
    template <class Pred>
    void eraseIf(Pred pred) {
        PhysicsPart* d = data();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (!pred(d[i])) d[kept++] = d[i];
        size_ = kept;
        if (spilled_) spill_.resize(kept);
    }

private:
    static constexpr std::size_t kInline = 2;
    const PhysicsPart* data() const { return spilled_ ? spill_.data() : inline_; }
    PhysicsPart* data() { return spilled_ ? spill_.data() : inline_; }

    PhysicsPart inline_[kInline];
    std::size_t size_ = 0;
    bool spilled_ = false;
    std::vector<PhysicsPart> spill_;
};

}  // namespace platform
