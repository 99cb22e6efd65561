#pragma once

namespace platform {

class Engine;
class GameObject;

/// A per-engine subsystem (physics world, animation, tweens, input, ...), created on first use by
/// Engine::service<T>() and destroyed after every object. Its hooks run at fixed points of the frame.
class EngineService {
public:
    explicit EngineService(Engine& engine) : engine_(engine) {}
    virtual ~EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;

    /// Before any start step of the frame (input latching).
    virtual void frameBegin() {}
    /// One physics step of length dt, after the components' physics steps.
    virtual void physicsStep(float /*dt*/) {}
    /// Stage 6 (tweens), scaled delta.
    virtual void tweenStage(float /*dt*/) {}
    /// Stage 7 (animators and the IK pass), scaled delta.
    virtual void animationStage(float /*dt*/) {}
    /// Stage 9, after end-of-frame routines and reclaiming (scene loads).
    virtual void frameEnd() {}
    /// An object the physics world keeps a record of (its transform points at one) changed its layer or its
    /// activity in the hierarchy; called inside the change, before any callback of it runs.
    virtual void objectChanged(GameObject& /*object*/) {}

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace platform
