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

void DemoRunner::watch(std::function<std::optional<std::string>()> probe) { probes_.push_back(std::move(probe)); }

void DemoRunner::watchValue(std::function<std::string()> value, std::function<std::string(const std::string&)> describe,
                            bool initial) {
    auto last = std::make_shared<std::optional<std::string>>();
    probes_.push_back([value = std::move(value), describe = std::move(describe), last, initial]() -> std::optional<std::string> {
        std::string v = value();
        if (!last->has_value()) {
            *last = v;
            if (!initial) return std::nullopt;
            return describe(v);
        }
        if (**last == v) return std::nullopt;
        *last = v;
        return describe(v);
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
    }
}
