#include "platform/core/RoutineRunner.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace platform {

RoutineRunner* RoutineRunner::current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->routines() : nullptr;
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

RoutineHandle RoutineRunner::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint64_t id = nextId_++;
    entries_.push_back({id, Ref<Component>(owner), owner != nullptr, h, false});
    std::uint64_t outer = executing_;
    executing_ = id;
    h.resume();
    executing_ = outer;
    // Find it again: the first step may have started other routines.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].id != id) continue;
        if (h.done() || entries_[i].stopped) {
            h.destroy();
            entries_.erase(entries_.begin() + static_cast<long>(i));
            return {};
        }
        return RoutineHandle(id);
    }
    return {};
}

void RoutineRunner::stop(const RoutineHandle& handle) {
    if (!handle.isSet()) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id != handle.id() || e.stopped) continue;
        e.stopped = true;
        // A routine stopping itself is destroyed once it has suspended.
        if (e.id != executing_) {
            e.handle.destroy();
            e.handle = {};
        }
        return;
    }
}

void RoutineRunner::stopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e.stopped || !e.hasOwner) continue;
        if (!e.owner.sameHandle(Ref<Component>(const_cast<Component*>(owner)))) continue;
        e.stopped = true;
        if (e.id != executing_) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

bool RoutineRunner::running(std::uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.stopped;
    return false;
}

Routine::Handle RoutineRunner::innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

bool RoutineRunner::due(const Routine::Handle& h, bool endOfFrameStage) {
    const auto& p = h.promise();
    const TimeState& t = Engine::current().timeState();
    switch (p.wait) {
        case WaitKind::EndOfFrame:
            return endOfFrameStage && t.frameCount >= p.frame;
        case WaitKind::NextFrame:
            return !endOfFrameStage && t.frameCount >= p.frame;
        case WaitKind::Seconds:
            return !endOfFrameStage && t.frameCount >= p.frame && t.time >= p.until;
        case WaitKind::SecondsRealtime:
            return !endOfFrameStage && t.frameCount >= p.frame && t.unscaledTime >= p.until;
        default:
            return !endOfFrameStage;
    }
}

bool RoutineRunner::step(std::size_t index) {
    Routine::Handle top = entries_[index].handle;
    Routine::Handle h = innermost(top);
    std::uint64_t id = entries_[index].id;
    std::uint64_t outer = executing_;
    executing_ = id;
    h.resume();
    // A finished child hands control back to its parent within the same step.
    while (h.done() && h != top) {
        Routine::Handle parent = top;
        while (parent.promise().child != h) parent = parent.promise().child;
        parent.promise().child = {};
        h.destroy();
        parent.promise().wait = WaitKind::None;
        h = parent;
        h.resume();
    }
    executing_ = outer;
    return !top.done();
}

void RoutineRunner::resumeWhere(bool endOfFrameStage) {
    // Routines started during this pass wait for the next one (they already ran their first step).
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (e.hasOwner && !e.owner.alive()) {
            e.stopped = true;
            continue;
        }
        if (!due(innermost(e.handle), endOfFrameStage)) continue;
        std::uint64_t id = e.id;
        bool alive = step(i);
        // step() may have grown the vector; find the entry by id.
        Entry* cur = &entries_[i];
        if (cur->id != id) {
            for (auto& x : entries_)
                if (x.id == id) cur = &x;
        }
        if (!alive) cur->stopped = true;
    }
    purge();
}

void RoutineRunner::purge() {
    std::size_t w = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped) {
            if (e.handle && e.id != executing_) {
                e.handle.destroy();
                e.handle = {};
            }
            if (!e.handle) continue;
        }
        if (w != i) entries_[w] = entries_[i];
        ++w;
    }
    entries_.resize(w);
}

void RoutineRunner::resumeTimed() { resumeWhere(false); }
void RoutineRunner::resumeEndOfFrame() { resumeWhere(true); }

}  // namespace platform
