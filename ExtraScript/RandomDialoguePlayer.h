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

/// Random voice lines: one on request, or a loop of random waits and lines that never repeats the last clip
/// when there is more than one.
class RandomDialoguePlayer : public platform::Component {
public:
    // Audio Setup
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> dialogueClips;
    // Playback Settings
    float volume = 1.0f;
    /// Minimum delay between dialogues (in seconds)
    float minDelay = 3.0f;
    /// Maximum delay between dialogues (in seconds)
    float maxDelay = 7.0f;
    // Auto Play: if true, the character will automatically say random lines repeatedly
    bool autoPlayDuringFight = false;

    /// Starts the loop unless one is held or autoPlayDuringFight is off.
    void StartRandomDialogueLoop();
    /// Stops the loop; a line that is playing goes on.
    void StopRandomDialogueLoop();
    /// Says one random line now as a one-shot.
    void PlayRandomDialogue();

    bool callOperation(std::string_view name) override;

private:
    platform::Routine DialogueLoop();

    platform::RoutineHandle dialogueRoutine;
    int lastPlayedIndex = -1;
    SetupWarnings warnings_;
};
