// A rhythm level of 10,000 notes: the cost of one frame stays the same near the start, the middle and the end of
// the list, since the spawn walk only looks at the next note.
#include <benchmark/benchmark.h>

#include "ExtraScript/Karaoke/CircleNoteObject.h"
#include "ExtraScript/Karaoke/CircleRythmManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr int kNotes = 10000;
constexpr float kSpacing = 0.05f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 300;  // 5 s of music: 100 notes pass

GameObject& buildCircle(Engine& e, Transform* parent) {
    GameObject& go = e.createObject("Circle", parent);
    auto& circle = go.addComponent<CircleNoteObject>();
    go.addComponent<Image>();
    go.addComponent<Button>().onClick.addOperation(circle, "OnClick");
    return go;
}

// Frames of the untapped song from note `range(0)` on: circles spawn, fade in and are missed at a steady rate.
void BM_RhythmFrame(benchmark::State& state) {
    Log::setFallbackEnabled(false);
    Engine engine;
    GameObject& owner = engine.createObject("Rhythm");
    auto& music = owner.addComponent<AudioSource>();
    music.clip = AudioClip::create("song", kNotes * kSpacing + 10);
    auto& manager = owner.addComponent<CircleRhythmManager>();
    GameObject& canvas = engine.createObject("Canvas");
    manager.audioSource = &music;
    manager.circlePrefab = buildCircle;
    manager.canvasTransform = &canvas.transform();
    manager.scoreText = &engine.createObject("Score", &canvas.transform()).addComponent<Text>();
    manager.feedbackText = &engine.createObject("Feedback", &canvas.transform()).addComponent<Text>();
    manager.notes.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i) manager.notes.push_back({1.0f + kSpacing * static_cast<float>(i), {0, 0}});

    engine.frame(kDt);
    // Jump the music to the chosen note; the circles of the notes before it appear and are missed at once.
    const int first = static_cast<int>(state.range(0));
    music.setTime(manager.notes[static_cast<std::size_t>(first)].time - 1.0f);
    engine.runFrames(3, kDt);

    for (auto _ : state) engine.frame(kDt);
    state.counters["live circles"] = static_cast<double>(engine.findObjectsOfType<CircleNoteObject>().size());
    Log::setFallbackEnabled(true);
}
BENCHMARK(BM_RhythmFrame)->Arg(0)->Arg(5000)->Arg(kNotes - 100)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
