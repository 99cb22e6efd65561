#include "platform/tween/TweenHandle.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

TweenSystem* TweenHandle::live() const {
    // Only the current engine's system is reachable; a handle from an engine that is gone reads inactive.
    Engine* e = Engine::currentOrNull();
    if (!system_ || !e) return nullptr;
    TweenSystem* s = e->findService<TweenSystem>();
    return s == system_ ? s : nullptr;
}

bool TweenHandle::active() const {
    TweenSystem* s = live();
    return s && s->isActive(index_, generation_);
}

void TweenHandle::kill() {
    if (TweenSystem* s = live()) s->kill(index_, generation_);
}

}  // namespace platform
