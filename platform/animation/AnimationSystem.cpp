#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace platform {

void AnimationSystem::add(Animator& animator) { animators_.push_back(Ref<Animator>(animator)); }

void AnimationSystem::remove(Animator& animator) {
    Ref<Animator> r(animator);
    for (auto& a : animators_)
        if (a.sameHandle(r)) a.reset();
    if (!stepping_) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.isSet(); });
}

int AnimationSystem::count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return a.alive(); }));
}

void AnimationSystem::animationStage(float dt) {
    stepping_ = true;
    // Animators created by a clip event wait for the next stage.
    std::size_t n = animators_.size();
    bool gone = false;
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            gone = true;
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        a->advance(dt);
    }
    stepping_ = false;
    // One that goes during the walk, after its turn, is found and dropped at the next stage.
    if (gone) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.alive(); });
}

}  // namespace platform
