#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

/// Runs the move and rotate tweens of one engine in the tween stage, on scaled time. Tween records live in a
/// reused pool, so steady-state frames allocate nothing. A tween created during a frame's update stage takes
/// its first step in that frame's tween stage.
class TweenSystem : public EngineService {
public:
    /// Created by Engine::service<TweenSystem>().
    explicit TweenSystem(Engine& engine);

    /// Starts moving the target's world position from where it is now to `to` over `duration` seconds.
    TweenHandle startMove(Transform& target, const Vector3& to, float duration, Ease ease);
    /// Starts turning the target's world rotation to `to` over `duration` seconds.
    TweenHandle startRotate(Transform& target, const Quaternion& to, float duration, Ease ease);
    /// Kills every tween of the target without completing it; returns how many.
    int killAll(const Transform& target);
    /// Number of running tweens of the target.
    int activeCount(const Transform& target) const;
    /// Number of running tweens.
    int activeCount() const { return active_; }

    /// Handle support: whether that slot and generation still run; kill ends it without completing.
    bool isActive(std::uint32_t index, std::uint32_t generation) const;
    void kill(std::uint32_t index, std::uint32_t generation);

    /// Steps every running tween by the scaled delta; a tween at its end is set exactly to its target.
    void tweenStage(float dt) override;

private:
    enum class Kind : std::uint8_t { Move, Rotate };
    struct Record {
        Ref<Transform> target;
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        bool active = false;
        std::uint32_t generation = 0;
        float duration = 0;
        float elapsed = 0;
        Vector3 fromPosition{}, toPosition{};
        Quaternion fromRotation{}, toRotation{};
    };

    Record& acquire(Transform& target, Kind kind, float duration, Ease ease, std::uint32_t& index);
    void release(std::uint32_t index);

    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    int active_ = 0;
};

}  // namespace platform
