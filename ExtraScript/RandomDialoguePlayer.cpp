#include "ExtraScript/RandomDialoguePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

void RandomDialoguePlayer::StartRandomDialogueLoop() {
    // A plain handle test: after the engine ended the loop another way, only a stop lets it start again.
    if (dialogueRoutine.isSet() || !autoPlayDuringFight) return;
    dialogueRoutine = startRoutine(DialogueLoop());
}

void RandomDialoguePlayer::StopRandomDialogueLoop() {
    if (!dialogueRoutine.isSet()) return;
    stopRoutine(dialogueRoutine);
    dialogueRoutine.reset();
}

platform::Routine RandomDialoguePlayer::DialogueLoop() {
    for (;;) {
        // With minDelay above maxDelay the wait falls between the two all the same.
        co_await platform::waitSeconds(platform::Random::range(minDelay, maxDelay));
        PlayRandomDialogue();
    }
}

void RandomDialoguePlayer::PlayRandomDialogue() {
    if (dialogueClips.empty()) {
        platform::Log::warning("No dialogue clips assigned!");
        return;
    }
    if (!warnings_.require(audioSource.alive(), "RandomDialoguePlayer", "audioSource", "no line is said")) return;
    int n = static_cast<int>(dialogueClips.size());
    int i = platform::Random::range(0, n);
    while (i == lastPlayedIndex && n > 1) i = platform::Random::range(0, n);
    lastPlayedIndex = i;
    // A missing clip in the list is reported by the source.
    audioSource->playOneShot(dialogueClips[static_cast<std::size_t>(i)], volume);
}

bool RandomDialoguePlayer::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<RandomDialoguePlayer, 3> ops{{{
        {"StartRandomDialogueLoop", &RandomDialoguePlayer::StartRandomDialogueLoop},
        {"StopRandomDialogueLoop", &RandomDialoguePlayer::StopRandomDialogueLoop},
        {"PlayRandomDialogue", &RandomDialoguePlayer::PlayRandomDialogue},
    }}};
    return ops.call(this, name);
}
