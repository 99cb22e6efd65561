#pragma once
#include <string_view>

#include "ExtraScript/Karaoke/CircleNote.h"
#include "ExtraScript/SetupWarnings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class CircleRhythmManager;

/// One note's circle: fades in on the game clock, is judged once (tap or auto-miss) on the music's playback
/// position, and then removes its own object.
class CircleNoteObject : public platform::Component {
public:
    /// Binds a new circle to its note and manager; the manager calls it right after creating the circle.
    void Init(const CircleNote& noteData, CircleRhythmManager* mgr);
    /// The tap; the circle's button calls it (scene operation "OnClick").
    void OnClick();

    void onUpdate() override;
    bool callOperation(std::string_view name) override;

private:
    bool readMusic(float& t);

    // A copy: the circle must not point into the manager's list, which the scene owns.
    CircleNote note;
    platform::Ref<CircleRhythmManager> manager;
    platform::Ref<platform::Image> image;
    float spawnTime = 0;
    float lifeDuration = 1.0f;
    bool clicked = false;
    SetupWarnings warnings_;
};
