/*
 * Forwards a component's switch and routine calls to the engine reached through its game object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, because its activation walk reads enabled_ to pick
    // onEnable or onDisable.
    enabled_ = on;
    if (isDestroyed()) return;
    gameObject_->engine().activationChanged(*gameObject_);
}

// enabled_ is not checked: switching a component off on an active object leaves its routines
// running, so it may start one too.
RoutineHandle Component::startRoutine(Routine routine) {
    // Deactivation stops routines, so one started on an inactive object would run with nothing to stop it.
    if (isDestroyed() || !gameObject_->activeInHierarchy()) {
        Log::warning("[Routine] '" + gameObject_->name() + "': a routine cannot start while its object is inactive.");
        return {};
    }
    return gameObject_->engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { gameObject_->engine().routines().stop(handle); }

void Component::stopAllRoutines() { gameObject_->engine().routines().stopAll(this); }

}  // namespace platform
