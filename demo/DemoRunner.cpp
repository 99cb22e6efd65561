#include "DemoRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/SvgWriter.h"

DemoRunner::DemoRunner(const DemoOptions& options)
    : options_(options), ownedEngine_(std::make_unique<platform::Engine>()), engine_(ownedEngine_.get()) {
    // A run plays the same whatever ran before it in this process (tests run many levels in one).
    platform::Random::initState(platform::Random::kDefaultSeed);
    if (!options_.quiet) timeline_.setEcho(stdout);
    logSink_ = platform::Log::addSink([this](platform::LogLevel level, std::string_view text) {
        // After the run nothing is played any more: a warning then is something not done (a failed final save).
        if (closing_ && level != platform::LogLevel::Info) {
            fail(std::string(text));
            return;
        }
        const char* prefix = level == platform::LogLevel::Info ? "log: " : (level == platform::LogLevel::Warning ? "warning: " : "error: ");
        timeline_.event(noteTime(), prefix + std::string(text));
    });
}

DemoRunner::~DemoRunner() {
    close();
    platform::Log::removeSink(logSink_);
}

void DemoRunner::close() {
    if (closing_) return;
    endTime_ = now();
    closing_ = true;
    ownedEngine_.reset();
    engine_ = nullptr;
    // Last, after the teardown's own lines: a timeline that did not reach its reader is a run not done.
    if (const int error = timeline_.echoError(); error == EPIPE) readerGone_ = true;
    else if (error) fail("could not write the timeline: " + std::string(std::strerror(error)));
    // Switched on for a picture; a run that never wrote it must not leave every later engine recording.
    platform::DebugDraw::setKeepHistory(false);
    platform::DebugDraw::setEnabled(false);
}

void DemoRunner::fail(const std::string& what) {
    std::fprintf(stderr, "demo: %s\n", what.c_str());
    std::fflush(stderr);
    failures_.push_back(what);
}

bool DemoRunner::savePicture(const platform::SvgWriter& svg, const std::string& path) {
    std::string reason;
    if (svg.save(path, reason)) return true;
    fail("could not write the picture \"" + path + "\": " + reason);
    return false;
}

float DemoRunner::now() const { return closing_ ? endTime_ : static_cast<float>(engine_->timeState().unscaledTime); }

void DemoRunner::at(float time, std::function<void()> action) { actions_.push_back({time, std::move(action), false}); }

void DemoRunner::when(std::function<bool()> condition, float delay, std::function<void()> action) {
    triggers_.push_back({std::move(condition), delay, std::move(action), false});
}

void DemoRunner::watch(std::function<std::optional<std::string>()> probe) { probes_.push_back(std::move(probe)); }

void DemoRunner::watchValue(std::function<std::string()> value, std::function<std::string(const std::string&)> describe,
                            bool initial) {
    watchText([value = std::move(value)](std::string& out) { out = value(); }, std::move(describe), initial);
}

void DemoRunner::watchText(std::function<void(std::string&)> write,
                           std::function<std::string(const std::string&)> describe, bool initial) {
    // Both buffers keep their capacity, so reading an unchanged value allocates nothing.
    struct Seen {
        std::string current, last;
        bool any = false;
    };
    auto seen = std::make_shared<Seen>();
    probes_.push_back([write = std::move(write), describe = std::move(describe), seen, initial]() -> std::optional<std::string> {
        write(seen->current);
        if (!seen->any) {
            seen->any = true;
            seen->last = seen->current;
            if (!initial) return std::nullopt;
            return describe(seen->last);
        }
        if (seen->current == seen->last) return std::nullopt;
        seen->last = seen->current;
        return describe(seen->last);
    });
}

void DemoRunner::everyFrame(std::function<void()> fn) { perFrame_.push_back(std::move(fn)); }

void DemoRunner::run(float seconds) {
    if (closing_) return;
    const float dt = options_.dt;
    const double end = engine_->timeState().unscaledTime + seconds - dt * 0.5;
    while (engine_->timeState().unscaledTime < end) {
        // Actions due by the end of the coming frame are applied before it, as input for that frame.
        float next = now() + dt;
        actionTime_ = next;
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            Action& a = actions_[i];
            if (a.done || a.time > next + 1e-5f) continue;
            a.done = true;
            a.fn();
        }
        actionTime_ = -1;
        engine_->frame(dt);
        for (std::size_t i = 0; i < probes_.size(); ++i)
            if (auto line = probes_[i]()) timeline_.event(now(), std::move(*line));
        for (std::size_t i = 0; i < perFrame_.size(); ++i) perFrame_[i]();
        for (std::size_t i = 0; i < triggers_.size(); ++i) {
            Trigger& t = triggers_[i];
            if (t.fired || !t.condition()) continue;
            t.fired = true;
            at(now() + t.delay, t.action);
        }
    }
}
