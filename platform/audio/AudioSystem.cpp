/*
 * Keeps a duplicate-free list of non-owning source pointers and steps it with the engine's clock.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioSystem::frameBegin() {
    float dt = engine().timeState().unscaledDeltaTime;
    for (AudioSource* s : sources_) s->advance(dt);
}

void AudioSystem::add(AudioSource& source) {
    // A repeated add keeps the source's first place, so it never advances twice in a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    // Order kept so that sources advance in creation order.
    std::erase(sources_, &source);
}

}  // namespace platform
