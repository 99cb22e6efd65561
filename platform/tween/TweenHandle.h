#pragma once
#include <cstdint>

namespace platform {

class TweenSystem;

/// Names one tween; stays valid (reading inactive) after the tween ends or its engine is gone.
class TweenHandle {
public:
    /// An empty handle: never active.
    TweenHandle() = default;
    /// Made by the TweenSystem.
    TweenHandle(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    /// True while the tween runs (not completed, killed, or ended by its target's destruction).
    bool active() const;
    /// Ends the tween where it is, without completing it; does nothing when it is not active.
    void kill();

private:
    TweenSystem* live() const;
    TweenSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
