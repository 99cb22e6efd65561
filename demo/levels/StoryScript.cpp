#include "levels/StoryScript.h"

#include "platform/core/TextFormat.h"

StoryScript::StoryScript(DemoRunner& run) : run_(run), state_(std::make_shared<State>()) {}

void StoryScript::step(Step s) {
    const int index = state_->added++;
    auto step = std::make_shared<Step>(std::move(s));
    DemoRunner& run = run_;
    std::shared_ptr<State> state = state_;
    // Checked after each frame: a step found ready runs before the next one, in the frame DemoRunner::at would
    // give it. A miss is told at once, so the last frame of a run still tells it.
    run.when(
        [&run, state, step, index] {
            if (state->broken || state->ran != index) return false;
            const float next = run.now() + run.options().dt + 1e-5f;
            if (next < step->from) return false;
            if (step->ready()) return true;
            if ((step->lost && step->lost()) || next >= step->until) {
                state->broken = true;
                run.note("warning: script step '" + step->name + "' did not happen (frames of " +
                         platform::TextFormat::number(run.options().dt) + " s): " + step->why);
            }
            return false;
        },
        0.0f,
        [state, step] {
            ++state->ran;
            step->action();
        });
}
