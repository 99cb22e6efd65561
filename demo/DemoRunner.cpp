#include "DemoRunner.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

DemoRunner::DemoRunner(const DemoOptions& options) : options_(options), engine_(std::make_unique<platform::Engine>()) {
    if (!options_.quiet) timeline_.setEcho(stdout);
    logSink_ = platform::Log::addSink([this](platform::LogLevel level, std::string_view text) {
        const char* prefix = level == platform::LogLevel::Info ? "log: " : (level == platform::LogLevel::Warning ? "warning: " : "error: ");
        timeline_.event(noteTime(), prefix + std::string(text));
    });
}

DemoRunner::~DemoRunner() {
    engine_.reset();
    platform::Log::removeSink(logSink_);
}

float DemoRunner::now() const { return static_cast<float>(engine_->timeState().unscaledTime); }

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
    const float dt = options_.dt;
    const double end = engine_->timeState().unscaledTime + seconds - dt * 0.5;
    while (engine_->timeState().unscaledTime < end) {
        // Actions due by the end of the coming frame are applied before it, as input for that frame.
        float next = now() + dt;
        actionTime_ = next;
        for (auto& a : actions_) {
            if (a.done || a.time > next + 1e-5f) continue;
            a.done = true;
            a.fn();
        }
        actionTime_ = -1;
        engine_->frame(dt);
        for (auto& p : probes_)
            if (auto line = p()) timeline_.event(now(), std::move(*line));
        for (auto& f : perFrame_) f();
        for (std::size_t i = 0; i < triggers_.size(); ++i) {
            if (triggers_[i].fired || !triggers_[i].condition()) continue;
            triggers_[i].fired = true;
            at(now() + triggers_[i].delay, triggers_[i].action);
        }
    }
}
