/*
 * Creates shared clips; the finite test is needed because infinity would pass the comparison with
 * zero.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace platform {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
    return clip;
}

}  // namespace platform
