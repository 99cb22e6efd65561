/*
 * Simulates playback by keeping time only: one main clip with a position, plus a list of remaining
 * seconds for overlapping one-shots. advance moves both by the same pitch-scaled step, and one
 * pause flag holds them together. Enabling registers the source with the AudioSystem, and
 * disabling stops it and removes it again.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

AudioSource::~AudioSource() {
    // Still true only if onDisable has not run since the last onEnable.
    if (!registered_) return;
    if (auto* sys = gameObject().engine().findService<AudioSystem>()) sys->remove(*this);
}

void AudioSource::warnNoClip(const char* field) const {
    Log::warning("[AudioSource] '" + gameObject().name() + "': " + field + " is not set; nothing plays.");
}

// Restarts the main clip from 0 even if it is already playing; running one-shots are kept, and
// resume if paused.
void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    if (!clip) {
        warnNoClip("clip");
        return;
    }
    time_ = 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::stop() {
    time_ = 0;
    playing_ = false;
    paused_ = false;
    oneShotRemaining_.clear();
}

void AudioSource::pause() {
    // With nothing playing the flag stays clear.
    if (playing_ || !oneShotRemaining_.empty()) paused_ = true;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return playing_ || !oneShotRemaining_.empty();
}

void AudioSource::setTime(float seconds) {
    float len = clip ? clip->length : 0.0f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, len) : 0.0f;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (!oneShotClip) {
        warnNoClip("the one-shot clip");
        return;
    }
    oneShotRemaining_.push_back(oneShotClip->length);
    // Drops the oldest entry so the history stays bounded, while oneShotCount_ keeps counting.
    if (oneShots_.size() == kOneShotHistory) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(oneShotClip), volumeScale});
    ++oneShotCount_;
    paused_ = false;
}

void AudioSource::advance(float dt) {
    if (paused_ || !isActiveAndEnabled()) return;
    // A negative pitch counts as 0, so time stands still rather than running backwards.
    float step = dt * std::max(pitch, 0.0f);
    if (!std::isfinite(step) || step <= 0.0f) return;
    if (playing_) {
        float len = clip ? clip->length : 0.0f;
        time_ += step;
        if (time_ >= len) {
            // Keeps the overshoot when looping: length 2, time 1.9 and step 0.5 give 2.4, which
            // wraps to 0.4. A zero length ends instead, since fmod by 0 gives NaN.
            if (loop && len > 0.0f) {
                time_ = std::fmod(time_, len);
            } else {
                // A finished clip reads as stopped: position back at the start.
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (float& r : oneShotRemaining_) r -= step;
    std::erase_if(oneShotRemaining_, [](float r) { return r <= 0.0f; });
}

std::vector<AudioSource*> AudioSource::allSources(bool includeInactive) {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    return e->findObjectsOfType<AudioSource>(includeInactive);
}

void AudioSource::onEnable() {
    gameObject().engine().service<AudioSystem>().add(*this);
    registered_ = true;
    // Testing clip here avoids the warning play would log for a source without one.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (auto* sys = gameObject().engine().findService<AudioSystem>()) sys->remove(*this);
    registered_ = false;
}

}  // namespace platform
