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
    if (owner) {
        // New entries are last in the list, so appending keeps each chain in list order.
        const auto at = static_cast<std::uint32_t>(entries_.size() - 1);
        Entry& e = entries_.back();
        e.linked = true;
        e.chainOwner = owner;
        e.prevOfOwner = owner->lastRoutine_;
        if (owner->lastRoutine_ == kNoEntry) owner->firstRoutine_ = at;
        else entries_[owner->lastRoutine_].nextOfOwner = at;
        owner->lastRoutine_ = at;
    }
    std::uint64_t outer = executing_;
    executing_ = id;
    h.resume();
    executing_ = outer;
    // Find it again: the first step may have started other routines.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].id != id) continue;
        if (h.done() || entries_[i].stopped) {
            h.destroy();
            unlink(i);
            // Close up in order; the entries after it (started by its first step) move down one place.
            for (std::size_t j = i + 1; j < entries_.size(); ++j) {
                entries_[j - 1] = entries_[j];
                relinkMoved(j - 1);
            }
            entries_.pop_back();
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
        unlink(i);
        // A routine stopping itself is destroyed once it has suspended.
        if (e.id != executing_) {
            e.handle.destroy();
            e.handle = {};
        }
        return;
    }
}

void RoutineRunner::stopAll(const Component* owner) {
    if (!owner) return;
    // Only the owner's own chain, first to last. The head is read again each time: a clean-up may stop others.
    const Component& o = *owner;
    while (o.firstRoutine_ != kNoEntry) {
        const std::size_t i = o.firstRoutine_;
        unlink(i);
        Entry& e = entries_[i];
        e.stopped = true;
        if (e.id != executing_) {
            Routine::Handle h = e.handle;
            e.handle = {};
            h.destroy();
        }
    }
}

void RoutineRunner::unlink(std::size_t i) {
    Entry& e = entries_[i];
    if (!e.linked) return;
    e.linked = false;
    Component& owner = *e.chainOwner;
    if (e.prevOfOwner != kNoEntry) entries_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    else owner.firstRoutine_ = e.nextOfOwner;
    if (e.nextOfOwner != kNoEntry) entries_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    else owner.lastRoutine_ = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = kNoEntry;
}

void RoutineRunner::relinkMoved(std::size_t w) {
    Entry& e = entries_[w];
    if (!e.linked) return;
    const auto at = static_cast<std::uint32_t>(w);
    // Its previous one has moved already (it comes first in the list); its next one has not.
    if (e.prevOfOwner != kNoEntry) entries_[e.prevOfOwner].nextOfOwner = at;
    else e.chainOwner->firstRoutine_ = at;
    if (e.nextOfOwner != kNoEntry) entries_[e.nextOfOwner].prevOfOwner = at;
    else e.chainOwner->lastRoutine_ = at;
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
            unlink(i);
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
        if (!alive && !cur->stopped) {
            cur->stopped = true;
            unlink(static_cast<std::size_t>(cur - entries_.data()));
        }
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
        if (w != i) {
            entries_[w] = entries_[i];
            relinkMoved(w);
        }
        ++w;
    }
    entries_.resize(w);
}

void RoutineRunner::resumeTimed() { resumeWhere(false); }
void RoutineRunner::resumeEndOfFrame() { resumeWhere(true); }

}  // namespace platform
