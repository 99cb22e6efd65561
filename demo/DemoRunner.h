#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Timeline.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace platform {
class SvgWriter;
}

/// Options of one demo run.
struct DemoOptions {
    float seconds = -1;  // < 0: the level's own length
    float dt = 1.0f / 60.0f;
    std::string svgPath;
    std::string sideSvgPath;
    std::string variant;  // a level's alternative script (for example "cancel")
    bool quiet = false;
};

/// Runs a level headless: scripted actions at simulated times, watches that turn state changes into timeline lines.
/// What it runs may add actions, triggers, probes and per-frame functions; they run from the next frame at the latest.
class DemoRunner {
public:
    explicit DemoRunner(const DemoOptions& options);
    ~DemoRunner();

    /// The engine of the run; still the engine while close() destroys it, never after.
    platform::Engine& engine() { return *engine_; }
    Timeline& timeline() { return timeline_; }
    const DemoOptions& options() const { return options_; }
    /// Simulated time of the run; once close() has begun, the time at which the run ended.
    float now() const;
    /// Time stamp of a line added now: inside scripted actions, the frame they feed.
    float noteTime() const { return actionTime_ >= 0 ? actionTime_ : now(); }

    /// Runs `action` in the first frame at or after `time` seconds (before the frame is stepped).
    void at(float time, std::function<void()> action);
    /// Runs `action` `delay` seconds after the first frame in which `condition` holds (checked after each frame).
    void when(std::function<bool()> condition, float delay, std::function<void()> action);
    /// Runs after every frame; returns a line to record, or nothing.
    void watch(std::function<std::optional<std::string>()> probe);
    /// Records a line when `value` changes (its first value included when `initial` is true).
    void watchValue(std::function<std::string()> value, std::function<std::string(const std::string&)> describe,
                    bool initial = false);
    /// Like watchValue, for a value written into a buffer kept between frames: a steady value costs no allocation.
    void watchText(std::function<void(std::string&)> write, std::function<std::string(const std::string&)> describe,
                   bool initial = false);
    /// Watches a value read from `part` like watchValue; once the part is destroyed, records "<what> removed"
    /// once instead of reading it. `value` either returns text (a reference or a literal is read without a copy)
    /// or writes it into the buffer it is given.
    template <class T, class Value, class Describe>
    void watchPart(platform::Ref<T> part, std::string what, Value value, Describe describe, bool initial = false) {
        static const std::string gone = "\x01gone";
        watchText(
            [part, value](std::string& out) {
                if (!part) out = gone;
                else if constexpr (std::is_invocable_v<Value&, T&, std::string&>) value(*part, out);
                else out = value(*part);
            },
            [what = std::move(what), describe](const std::string& v) {
                return v == gone ? what + " removed" : std::string(describe(v));
            },
            initial);
    }
    /// Runs after every frame with no line (path sampling for pictures).
    void everyFrame(std::function<void()> fn);
    /// Adds a line now.
    void note(std::string text) { timeline_.event(noteTime(), std::move(text)); }

    /// Steps the engine for the given simulated seconds.
    void run(float seconds);

    /// Ends the run: destroys the engine (its final preferences save included). From then on, warnings and
    /// errors logged are failures; other log lines still go to the timeline. Then a printed timeline that could
    /// not all be written is a failure. Debug drawing for pictures stops. Done by the destructor if not before.
    void close();
    /// Records something the run could not do: one line on standard error (also when quiet), and the run fails.
    void fail(const std::string& what);
    /// Writes a picture asked for by the options; when it cannot, fails with the file and the reason.
    bool savePicture(const platform::SvgWriter& svg, const std::string& path);
    /// What the run could not do, in order.
    const std::vector<std::string>& failures() const { return failures_; }
    /// Exit code of the demo program for the run so far: 0, or 1 once something failed.
    int exitCode() const { return failures_.empty() ? 0 : 1; }
    /// Whether close() found the printed timeline's reader gone (a closed pipe): the run's work is done all the
    /// same, so that alone is no failure; the program then ends as the standard tools do (by SIGPIPE).
    bool readerGone() const { return readerGone_; }

private:
    struct Action {
        float time;
        std::function<void()> fn;
        bool done;
    };
    DemoOptions options_;
    Timeline timeline_;
    std::unique_ptr<platform::Engine> ownedEngine_;
    platform::Engine* engine_;  // stays set while the engine is destroyed, so teardown callbacks can reach it
    struct Trigger {
        std::function<bool()> condition;
        float delay;
        std::function<void()> action;
        bool fired;
    };
    // Anything run from these may add to any of them: a deque keeps every element in place as it grows, so the
    // function running is never moved, and the walks go by index up to the current end.
    std::deque<Action> actions_;
    std::deque<Trigger> triggers_;
    std::deque<std::function<std::optional<std::string>()>> probes_;
    std::deque<std::function<void()>> perFrame_;
    int logSink_;
    float actionTime_ = -1;
    bool closing_ = false;
    bool readerGone_ = false;
    float endTime_ = 0;
    std::vector<std::string> failures_;
};
