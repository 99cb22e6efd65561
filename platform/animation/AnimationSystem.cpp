#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Prefetch.h"

namespace platform {

void AnimationSystem::add(Animator& animator) {
    animator.systemSlot_ = animators_.size();
    animators_.push_back(Ref<Animator>(animator));
}

void AnimationSystem::remove(Animator& animator) {
    Ref<Animator> r(animator);
    std::size_t i = animator.systemSlot_;
    if (i < animators_.size() && animators_[i].sameHandle(r)) {
        animators_[i].reset();
        ++holes_;
    } else {
        for (auto& a : animators_) {
            if (!a.sameHandle(r)) continue;
            a.reset();
            ++holes_;
        }
    }
    if (!stepping_) compactIfSparse();
}

void AnimationSystem::compactIfSparse() {
    if (2 * holes_ <= animators_.size()) return;
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.alive(); });
    holes_ = 0;
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i].get()->systemSlot_ = i;
}

int AnimationSystem::count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return a.alive(); }));
}

void AnimationSystem::animationStage(float dt) {
    stepping_ = true;
    // Animators created by a clip event wait for the next stage.
    std::size_t n = animators_.size();
    constexpr std::size_t kFar = 8, kNear = 4;  // a crowd's animators and objects are fetched ahead
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFar < n) prefetch(animators_[i + kFar].get());
        if (i + kNear < n)
            if (const Animator* next = animators_[i + kNear].get()) prefetch(&next->gameObject());
        Animator* a = animators_[i].get();
        if (!a) {
            // One destroyed without leaving (never the case today) becomes a hole like the rest.
            if (animators_[i].isSet()) {
                animators_[i].reset();
                ++holes_;
            }
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        a->advance(dt);
    }
    stepping_ = false;
    compactIfSparse();
}

}  // namespace platform
