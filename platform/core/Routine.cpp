#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace platform {

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The parent holds the child until it ends; the runner always steps the innermost routine.
    Handle child = release();
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // the parent goes on at once
    }
    parent.promise().child = child;
    parent.promise().wait = WaitKind::Child;
    return true;
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    Engine* e = Engine::currentOrNull();
    std::int64_t frame = e ? e->timeState().frameCount : 0;
    p.wait = kind;
    switch (kind) {
        case WaitKind::EndOfFrame:
            // Inside a frame before its end stage the wait ends this frame; otherwise at the next one.
            p.frame = (e && e->stage() != FrameStage::Idle && e->stage() != FrameStage::EndOfFrame) ? frame : frame + 1;
            break;
        case WaitKind::Seconds:
            p.frame = frame + 1;
            p.until = (e ? e->timeState().time : 0.0) + seconds;
            break;
        case WaitKind::SecondsRealtime:
            p.frame = frame + 1;
            p.until = (e ? e->timeState().unscaledTime : 0.0) + seconds;
            break;
        default:
            p.frame = frame + 1;
            break;
    }
}

bool RoutineHandle::running() const {
    RoutineRunner* r = RoutineRunner::current();
    return id_ != 0 && r && r->running(id_);
}

}  // namespace platform
