#pragma once
#include <vector>

#include "platform/core/EngineService.h"

namespace platform {

class AudioSource;

/// Advances every live audio source once per frame, at frame begin, by the frame's unscaled delta.
/// A source played during frame N first advances at the start of frame N+1.
class AudioSystem : public EngineService {
public:
    /// Created by Engine::service<AudioSystem>() (first live source).
    explicit AudioSystem(Engine& engine) : EngineService(engine) {}

    /// Advances every registered source by the unscaled delta, in registration order.
    void frameBegin() override;

    /// Sources register while they are live (onEnable .. onDisable).
    void add(AudioSource& source);
    /// Forgets a source (no-op when absent).
    void remove(AudioSource& source);

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace platform
