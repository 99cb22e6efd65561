#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

/// Music on one source with linear fades on game time; can silence every other enabled source and bring
/// them back.
class AudioManagerWithFade : public platform::Component {
public:
    // Audio Setup
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
    // Fade Settings (0.1 to 5 in the editor)
    float fadeInDuration = 1.0f;
    float fadeOutDuration = 1.0f;
    // Volume Control (0 to 1)
    float masterVolume = 1.0f;
    // Audio Source Control
    bool disableOtherAudioSources = true;

    /// Plays clip `index` from the start, fading in from 0 to masterVolume.
    void PlayAudioByIndex(int index);
    /// When playing: fades to 0 over fadeOutDuration, then stops.
    void FadeOutAudio();
    /// masterVolume = value clamped to 0..1, applied at once when playing (a running fade keeps its target).
    void SetVolume(float value);
    /// Switches off and remembers every other enabled source of the loaded scenes, inactive objects included.
    void DisableOtherAudioSources();
    /// Switches the remembered sources on again and forgets them.
    void EnableOtherAudioSources();

    void onStart() override;
    bool callOperation(std::string_view name) override;

private:
    platform::Routine FadeAudio(float targetVolume, float duration, bool stopAfterFade);

    platform::RoutineHandle fadeCoroutine;
    std::vector<platform::Ref<platform::AudioSource>> disabledSources;
    SetupWarnings warnings_;
};
