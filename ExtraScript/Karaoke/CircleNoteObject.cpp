/*
 * Runs one circle on two clocks: the fade follows game time, the judging follows the music. Init
 * has to come first, since the note and the manager are set there. The auto-miss and the tap both
 * report to the manager and then destroy the circle's object.
 */
#include "ExtraScript/Karaoke/CircleNoteObject.h"

#include <algorithm>

#include "ExtraScript/Karaoke/CircleRythmManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

void CircleNoteObject::Init(const CircleNote& noteData, CircleRhythmManager* mgr) {
    note = noteData;
    manager = mgr;
    image = getComponent<Image>();
    transform().setLocalPosition({note.position.x, note.position.y, 0});
    spawnTime = Time::time();
}

bool CircleNoteObject::readMusic(float& t) {
    if (!warnings_.require(manager.alive(), "CircleNoteObject", "manager", "the circle is not judged")) return false;
    auto* music = manager->getComponent<AudioSource>();
    if (!warnings_.require(music != nullptr, "CircleNoteObject", "the AudioSource on the manager's object",
                           "the circle is not judged"))
        return false;
    t = music->time();
    return true;
}

void CircleNoteObject::onUpdate() {
    if (image) {
        // With lifeDuration 1, a circle spawned at 5.0 has alpha 0.25 at 5.25 and stays at 1 from
        // 6.0 on.
        float alpha = std::clamp((Time::time() - spawnTime) / lifeDuration, 0.0f, 1.0f);
        image->color.a = alpha;
    }
    float t = 0;
    if (!readMusic(t) || clicked) return;
    if (t > note.time + manager->goodWindow) {
        manager->Miss();
        gameObject().engine().destroy(gameObject());
    }
}

void CircleNoteObject::OnClick() {
    if (clicked) return;
    float t = 0;
    if (!readMusic(t)) return;
    // Set only after the music could be read, so a tap that failed there can be repeated. From
    // here on it blocks a second tap and the auto-miss.
    clicked = true;
    manager->Hit(note, t);
    gameObject().engine().destroy(gameObject());
}

bool CircleNoteObject::callOperation(std::string_view name) {
    static constexpr OperationTable<CircleNoteObject, 1> ops{{{{"OnClick", &CircleNoteObject::OnClick}}}};
    return ops.call(this, name);
}
