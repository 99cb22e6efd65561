#include "platform/core/Routine.h"

#include <bit>
#include <mutex>
#include <new>

#include "platform/core/Engine.h"

namespace platform {

namespace {

// Frames of up to 16 KiB are kept by power-of-two size class; larger ones go straight to the heap.
constexpr int kSmallestClass = 6;
constexpr int kLargestClass = 14;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::mutex mutex;
    FreeFrame* free[kLargestClass + 1] = {};
};

[[maybe_unused]] FramePool& framePool() {
    static FramePool& p = *new FramePool;  // never destroyed: routines in static storage may end at exit
    return p;
}

[[maybe_unused]] int frameClass(std::size_t size) {
    int c = static_cast<int>(std::bit_width(size - 1));
    return c < kSmallestClass ? kSmallestClass : c;
}

}  // namespace

// Under the sanitizer every frame is its own heap block of its exact size, so it sees each one.
#if defined(__SANITIZE_ADDRESS__)
void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
void* Routine::promise_type::operator new(std::size_t size) {
    const int c = frameClass(size);
    if (c > kLargestClass) return ::operator new(size);
    {
        FramePool& p = framePool();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (FreeFrame* f = p.free[c]) {
            p.free[c] = f->next;
            return f;
        }
    }
    return ::operator new(std::size_t{1} << c);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const int c = frameClass(size);
    if (c > kLargestClass) {
        ::operator delete(frame);
        return;
    }
    FramePool& p = framePool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = p.free[c];
    p.free[c] = f;
}
#endif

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
