/*
 * Drives the minigame from the music's playback position: updates spawn circles for the notes that
 * have come due, and each circle later reports back through Hit or Miss. Judging turns the tap's
 * distance into score and feedback text, which a scheduled call clears again. nextNoteIndex only
 * moves forward, so no note is spawned twice and a note listed out of order would wait for those
 * before it.
 */
#include "ExtraScript/Karaoke/CircleRythmManager.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "ExtraScript/Karaoke/CircleNoteObject.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

void CircleRhythmManager::onStart() {
    if (warnings_.require(audioSource.alive(), "CircleRhythmManager", "audioSource", "no music and no circles"))
        audioSource->play();
    if (scoreText) scoreText->text = "Score: 0";
    if (feedbackText) feedbackText->text.clear();
}

bool CircleRhythmManager::hasRequiredSetup() {
    bool ok = warnings_.require(audioSource.alive(), "CircleRhythmManager", "audioSource", "no music and no circles");
    // The check stands to the left of `&& ok` so that it runs even after an earlier failure; the
    // other way round, short-circuiting would hide the later warnings.
    ok = warnings_.require(static_cast<bool>(circlePrefab), "CircleRhythmManager", "circlePrefab", "no circles spawn") && ok;
    ok = warnings_.require(canvasTransform.alive(), "CircleRhythmManager", "canvasTransform", "no circles spawn") && ok;
    return ok;
}

void CircleRhythmManager::onUpdate() {
    if (!hasRequiredSetup()) return;
    const float t = audioSource->time();
    // Only the next note is looked at: the walk costs nothing per frame beyond the notes that become due.
    while (nextNoteIndex < static_cast<int>(notes.size()) &&
           t >= notes[static_cast<std::size_t>(nextNoteIndex)].time - spawnOffset) {
        // With spawnOffset 1.0, a note at 4.5 is due from 3.5. If a slow frame arrives at 5.0,
        // notes at 4.5 and 5.8 both spawn in it.
        SpawnCircle(notes[static_cast<std::size_t>(nextNoteIndex)]);
        // Moves on even when SpawnCircle gave up, so such a note is skipped rather than tried
        // again every frame.
        ++nextNoteIndex;
    }
}

void CircleRhythmManager::SpawnCircle(const CircleNote& note) {
    // Circles read the music through the audio source on this object.
    if (!warnings_.require(getComponent<AudioSource>() != nullptr, "CircleRhythmManager",
                           "the AudioSource on the manager's object", "no circles spawn"))
        return;
    Engine& engine = gameObject().engine();
    GameObject& copy = engine.instantiate(circlePrefab, canvasTransform.get());
    auto* circle = copy.getComponent<CircleNoteObject>();
    if (!warnings_.require(circle != nullptr, "CircleRhythmManager", "the CircleNoteObject of circlePrefab",
                           "its copies are removed and their notes skipped")) {
        // Without a CircleNoteObject nothing would judge this copy or remove it later, so it goes
        // at once.
        engine.destroy(copy);
        return;
    }
    // This check and the next only warn: their results are ignored, and the circle is still bound
    // to its note and judged.
    warnings_.require(copy.getComponent<Image>() != nullptr, "CircleRhythmManager", "the Image of circlePrefab",
                      "circles do not fade in");
    warnings_.require(copy.getComponent<Button>() != nullptr, "CircleRhythmManager", "the Button of circlePrefab",
                      "circles cannot be tapped and are all missed");
    circle->Init(note, this);
}

void CircleRhythmManager::Hit(const CircleNote& note, float hitTime) {
    // The distance has no sign, so early and late taps count alike. With the default windows, 0.05
    // off scores 100, 0.2 off scores 50, and a tap 0.5 early is a Miss.
    const float d = std::fabs(hitTime - note.time);
    if (d <= perfectWindow) {
        score += 100;
        ShowFeedback("Perfect", Color{0, 1, 0, 1});
    } else if (d <= goodWindow) {
        score += 50;
        ShowFeedback("Good", Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1});
    } else {
        Miss();
        return;
    }
    UpdateScore();
}

void CircleRhythmManager::Miss() { ShowFeedback("Miss", Color{1, 0, 0, 1}); }

void CircleRhythmManager::UpdateScore() {
    if (scoreText) scoreText->text = "Score: " + std::to_string(score);
}

void CircleRhythmManager::ShowFeedback(const char* text, const Color& color) {
    if (!feedbackText) return;
    feedbackText->text = text;
    feedbackText->color = color;
    feedbackText->transform().setLocalScale({1.3f, 1.3f, 1.3f});
    // Each judgement restarts the 0.3 seconds of the feedback.
    Engine& engine = gameObject().engine();
    // Without the cancel, judgements at 2.0 and 2.2 would have the first call clear the second
    // text at 2.3 instead of 2.5.
    engine.cancelScheduledCalls(*this, "ResetFeedback");
    engine.scheduleCall(*this, "ResetFeedback", 0.3f);
}

void CircleRhythmManager::ResetFeedback() {
    if (!feedbackText) return;
    feedbackText->text.clear();
    feedbackText->transform().setLocalScale({1, 1, 1});
}

bool CircleRhythmManager::callOperation(std::string_view name) {
    // The name is the same string that ShowFeedback schedules and cancels; change them together.
    static constexpr OperationTable<CircleRhythmManager, 1> ops{{{{"ResetFeedback", &CircleRhythmManager::ResetFeedback}}}};
    return ops.call(this, name);
}
