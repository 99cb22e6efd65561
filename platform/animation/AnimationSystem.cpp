#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Prefetch.h"

namespace platform {

std::uint32_t& AnimationSystem::slotOf(Animator& animator) { return animator.systemSlot_; }

void AnimationSystem::add(Animator& animator) { animators_.push(Ref<Animator>(animator), slotOf); }

void AnimationSystem::remove(Animator& animator) {
    animators_.remove(animator, slotOf);
    if (!stepping_) animators_.closeHolesIfSparse(slotOf);
}

int AnimationSystem::count() const {
    const auto& all = animators_.items();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Ref<Animator>& a) { return a.alive(); }));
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
            if (animators_[i].isSet()) animators_.emptyAt(static_cast<std::uint32_t>(i));
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        a->advance(dt);
    }
    stepping_ = false;
    animators_.closeHolesIfSparse(slotOf);
}

}  // namespace platform
