/*
 * Plays clips on one source and moves its volume with a routine that advances once per frame.
 * Starting a clip and fading out share one routine handle, and each stops the earlier fade before
 * starting its own, so two fades do not write the volume against each other. Separately, it keeps
 * references to the sources it switched off, so that the same ones can be switched on later.
 */
#include "ExtraScript/AudioManagerWithFade.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using platform::Log;

namespace {
constexpr const char* kName = "AudioManagerWithFade";
}

void AudioManagerWithFade::onStart() {
    if (disableOtherAudioSources) DisableOtherAudioSources();
}

void AudioManagerWithFade::PlayAudioByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(audioClips.size())) {
        Log::warning("Audio index out of range!");
        return;
    }
    if (!warnings_.require(audioSource.alive(), kName, "audioSource", "no music plays")) return;
    const auto& clip = audioClips[static_cast<std::size_t>(index)];
    if (!clip) {
        Log::warning(std::string(kName) + ": audio clip " + std::to_string(index) + " is not set; the music is unchanged.");
        return;
    }
    // A fade-out still running would go on lowering the volume and then stop the source under the
    // new clip.
    if (fadeCoroutine) stopRoutine(fadeCoroutine);
    audioSource->clip = clip;
    // FadeAudio starts from the source's current volume, so this must be set before the routine
    // starts.
    audioSource->volume = 0;
    audioSource->play();
    fadeCoroutine = startRoutine(FadeAudio(masterVolume, fadeInDuration, false));
}

void AudioManagerWithFade::FadeOutAudio() {
    if (!warnings_.require(audioSource.alive(), kName, "audioSource", "nothing fades")) return;
    if (!audioSource->isPlaying()) return;
    if (fadeCoroutine) stopRoutine(fadeCoroutine);
    fadeCoroutine = startRoutine(FadeAudio(0, fadeOutDuration, true));
}

void AudioManagerWithFade::SetVolume(float value) {
    // A stored NaN would become the target of every later fade-in.
    if (std::isnan(value)) {
        Log::warning(std::string(kName) + ": SetVolume was given NaN; the volume is unchanged.");
        return;
    }
    masterVolume = platform::Mathf::clamp01(value);
    if (audioSource && audioSource->isPlaying()) audioSource->volume = masterVolume;
}

platform::Routine AudioManagerWithFade::FadeAudio(float targetVolume, float duration, bool stopAfterFade) {
    // The source is re-checked each step: it may be destroyed while a fade runs.
    if (!audioSource) co_return;
    float startVolume = audioSource->volume;
    float elapsed = 0;
    // A duration of zero or less skips the loop, and the target volume is set at once.
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        // From 0 to 0.8 over 1 s, 0.25 s elapsed gives 0.2. The clamp keeps a long last frame from
        // overshooting the target.
        audioSource->volume = startVolume + (targetVolume - startVolume) * platform::Mathf::clamp01(elapsed / duration);
        co_await platform::nextFrame();
        if (!audioSource) co_return;
    }
    audioSource->volume = targetVolume;
    if (stopAfterFade) audioSource->stop();
}

void AudioManagerWithFade::DisableOtherAudioSources() {
    disabledSources.clear();
    for (platform::AudioSource* source : platform::AudioSource::allSources(true)) {
        // Sources that are already off are not remembered, so EnableOtherAudioSources leaves them
        // off.
        if (platform::Ref<platform::AudioSource>(source) == audioSource || !source->enabled()) continue;
        source->setEnabled(false);
        disabledSources.emplace_back(source);
    }
    Log::info("Disabled " + std::to_string(disabledSources.size()) + " AudioSources.");
}

void AudioManagerWithFade::EnableOtherAudioSources() {
    // References to sources destroyed in the meantime are skipped.
    for (auto& source : disabledSources)
        if (source) source->setEnabled(true);
    disabledSources.clear();
    Log::info("Re-enabled AudioSources.");
}

bool AudioManagerWithFade::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<AudioManagerWithFade, 3> ops{{{
        {"FadeOutAudio", &AudioManagerWithFade::FadeOutAudio},
        {"DisableOtherAudioSources", &AudioManagerWithFade::DisableOtherAudioSources},
        {"EnableOtherAudioSources", &AudioManagerWithFade::EnableOtherAudioSources},
    }}};
    return ops.call(this, name);
}
