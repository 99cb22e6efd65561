#pragma once
#include <functional>
#include <memory>
#include <string>

#include "DemoRunner.h"

/// The steps of one story of a level that wait for the game: a step runs in the first frame at or after its time,
/// as DemoRunner::at would run it, once the game has done what the step needs. A step that cannot run by its
/// deadline, or that the game can no longer allow, does not run: the timeline says so in one warning line naming
/// the step and what did not happen, and the later steps of the story are dropped (they would tell of a story
/// that did not happen). Where every step is ready at its time, the story plays exactly as DemoRunner::at would
/// schedule it.
class StoryScript {
public:
    struct Step {
        std::string name;  // as the warning names it
        float from;        // the earliest time
        float until;       // missed when not ready by then
        std::function<bool()> ready;
        std::function<void()> action;
        std::string why;  // what the game did not do, for the warning
        std::function<bool()> lost = {};  // the game can no longer let the step happen (optional)
    };

    explicit StoryScript(DemoRunner& run);

    /// Adds the next step of the story; it waits for the one added before it. A step's deadline lies within the
    /// run's own length, so a run played to its end has told every step it did not play.
    void step(Step s);

private:
    struct State {
        int added = 0;
        int ran = 0;
        bool broken = false;
    };
    DemoRunner& run_;
    std::shared_ptr<State> state_;
};
