/*
 * Serves clock reads and writes from the TimeState of the current engine, looked up anew on each
 * call, so nothing is cached here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
TimeState& state() { return Engine::current("the clock (Time)").timeState(); }
}  // namespace

// The narrowing to float affects just the returned copy; the stored double keeps its precision.
float Time::time() { return static_cast<float>(state().time); }
float Time::deltaTime() { return state().inPhysicsStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// A zero or negative length becomes 0.0001, so the step stays positive.
void Time::setFixedDeltaTime(float seconds) { state().fixedDeltaTime = seconds < 0.0001f ? 0.0001f : seconds; }
std::int64_t Time::frameCount() { return state().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(state().unscaledTime); }

}  // namespace platform
