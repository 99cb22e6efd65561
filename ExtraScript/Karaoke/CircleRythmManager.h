#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "ExtraScript/Karaoke/CircleNote.h"
#include "ExtraScript/SetupWarnings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

/// The rhythm minigame: plays its music, creates each note's circle `spawnOffset` seconds ahead of the note on
/// the music's playback position, judges taps by their distance from the note's time and shows score and feedback.
class CircleRhythmManager : public platform::Component {
public:
    /// Builds one circle under the given parent (a template; it carries a CircleNoteObject, an Image and a Button).
    using CircleTemplate = std::function<platform::GameObject&(platform::Engine&, platform::Transform*)>;

    platform::Ref<platform::AudioSource> audioSource;
    /// In ascending order of time.
    std::vector<CircleNote> notes;
    CircleTemplate circlePrefab;
    platform::Ref<platform::Transform> canvasTransform;
    float spawnOffset = 1.0f;
    float perfectWindow = 0.1f;
    /// Also the auto-miss limit.
    float goodWindow = 0.3f;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> feedbackText;
    int score = 0;

    void onStart() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

    /// Judges a tap on `note` made at playback position `hitTime`.
    void Hit(const CircleNote& note, float hitTime);
    /// Shows the Miss feedback; the score does not change.
    void Miss();

private:
    bool hasRequiredSetup();
    void SpawnCircle(const CircleNote& note);
    void UpdateScore();
    void ShowFeedback(const char* text, const platform::Color& color);
    void ResetFeedback();

    int nextNoteIndex = 0;
    SetupWarnings warnings_;
};
