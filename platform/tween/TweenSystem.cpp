/*
 * Keeps tweens in pooled records addressed by index and generation. Starting one takes a slot
 * through acquire, fills in its end poses and returns a handle; tweenStage then advances each
 * active record until it finishes or its target dies, and release gives the slot back. A slot is
 * on the free list exactly while its record is inactive, and active_ counts the others.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

TweenSystem::TweenSystem(Engine& engine) : EngineService(engine) {
    records_.reserve(64);
    free_.reserve(64);
}

// Takes the most recently released slot before growing the pool. The returned reference points
// into records_, so a later acquire that grows the vector can invalidate it.
TweenSystem::Record& TweenSystem::acquire(Transform& target, Kind kind, float duration, Ease ease,
                                          std::uint32_t& index) {
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.target = Ref<Transform>(target);
    r.kind = kind;
    r.ease = ease;
    r.active = true;
    // The generation rises on acquire and on release: a slot's first tween runs as 1, its release
    // makes it 2 and the next tween runs as 3, so a handle holding 1 no longer matches.
    ++r.generation;
    // A non-finite duration cannot be waited out: it completes on the first step like a zero one.
    r.duration = std::isfinite(duration) ? duration : 0.0f;
    r.elapsed = 0;
    ++active_;
    return r;
}

void TweenSystem::release(std::uint32_t index) {
    Record& r = records_[index];
    // A second release would list the slot as free twice and let two tweens share it.
    if (!r.active) return;
    r.active = false;
    r.target.reset();
    ++r.generation;
    --active_;
    free_.push_back(index);
}

TweenHandle TweenSystem::startMove(Transform& target, const Vector3& to, float duration, Ease ease) {
    std::uint32_t index = 0;
    Record& r = acquire(target, Kind::Move, duration, ease, index);
    r.fromPosition = target.position();
    r.toPosition = to;
    return TweenHandle(this, index, r.generation);
}

TweenHandle TweenSystem::startRotate(Transform& target, const Quaternion& to, float duration, Ease ease) {
    std::uint32_t index = 0;
    Record& r = acquire(target, Kind::Rotate, duration, ease, index);
    r.fromRotation = target.rotation();
    r.toRotation = to.normalized();
    return TweenHandle(this, index, r.generation);
}

int TweenSystem::killAll(const Transform& target) {
    int n = 0;
    std::uint64_t h = target.handleValue();
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        if (!records_[i].active || records_[i].target.handleValue() != h) continue;
        release(i);
        ++n;
    }
    return n;
}

int TweenSystem::activeCount(const Transform& target) const {
    int n = 0;
    std::uint64_t h = target.handleValue();
    for (const Record& r : records_)
        if (r.active && r.target.handleValue() == h && r.target.alive()) ++n;
    return n;
}

bool TweenSystem::isActive(std::uint32_t index, std::uint32_t generation) const {
    if (index >= records_.size()) return false;
    const Record& r = records_[index];
    // The alive test makes a tween read as ended once its target is destroyed, even before
    // tweenStage reclaims the slot.
    return r.active && r.generation == generation && r.target.alive();
}

void TweenSystem::kill(std::uint32_t index, std::uint32_t generation) {
    if (index < records_.size() && records_[index].generation == generation) release(index);
}

void TweenSystem::tweenStage(float dt) {
    // The negated test also catches NaN, which would stay in elapsed and keep a timed tween from
    // finishing.
    if (!(dt >= 0.0f)) dt = 0.0f;
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.active) continue;
        Transform* t = r.target.get();
        if (!t) {
            release(i);
            continue;
        }
        r.elapsed += dt;
        // A small tolerance keeps float sums of equal deltas from running a frame long.
        bool done = r.duration <= 0.0f || r.elapsed >= r.duration - 1e-5f * std::max(1.0f, r.duration);
        // With duration 2 and elapsed 0.5, progress is 0.25 and OutQuad eases it to 0.4375. A zero
        // duration is already done, so it never reaches the division.
        float k = done ? 1.0f : evaluateEase(r.ease, r.elapsed / r.duration);
        if (r.kind == Kind::Move)
            t->setPosition(done ? r.toPosition : Vector3::lerpUnclamped(r.fromPosition, r.toPosition, k));
        else
            t->setRotation(done ? r.toRotation : Quaternion::slerp(r.fromRotation, r.toRotation, k));
        if (done) release(i);
    }
}

}  // namespace platform
