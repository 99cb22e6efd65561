#pragma once
#include <cstdint>

#include "platform/core/EngineService.h"
#include "platform/core/HoledList.h"
#include "platform/core/Ref.h"

namespace platform {

class Animator;

/// Advances every registered animator in the animation stage, in registration order: state time, clip events,
/// transitions, cross-fades, then that animator's IK pass. Animators register at their creation step.
class AnimationSystem : public EngineService {
public:
    /// Created by Engine::service<AnimationSystem>().
    explicit AnimationSystem(Engine& engine) : EngineService(engine) {}

    /// Registers an animator (done by Animator::onCreate).
    void add(Animator& animator);
    /// Unregisters an animator (done by Animator::onDestroy).
    void remove(Animator& animator);
    /// Number of registered animators still alive.
    int count() const;

    /// Advances the animators by the scaled delta; animators registered during the walk start next frame.
    void animationStage(float dt) override;

private:
    static std::uint32_t& slotOf(Animator& animator);

    HoledList<Ref<Animator>> animators_;  // with holes where animators left, closed once they are half
    bool stepping_ = false;
};

}  // namespace platform
