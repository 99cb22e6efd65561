/*
 * Passes each line to the registered sinks in the order they were added, or to stderr when there
 * are none and the fallback is on. A capture is itself a sink, so the fallback stays silent while
 * one lives.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
int nextId = 1;
bool fallbackEnabled = true;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = sinks();
    if (s.empty()) {
        if (fallbackEnabled) {
            const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
            // The view need not end in a null character, so its length is passed as the precision.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        }
        return;
    }
    for (auto& e : s) e.sink(level, text);
}

int Log::addSink(Sink sink) {
    // Ids count up, so removing one twice does not hit a later sink.
    int id = nextId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->id == id) {
            s.erase(it);
            return;
        }
    }
}

void Log::setFallbackEnabled(bool enabled) { fallbackEnabled = enabled; }

LogCapture::LogCapture() {
    // The sink holds this object's address until the destructor unregisters it, so the capture
    // must not move. The text is copied because the view may not outlive the call.
    id_ = Log::addSink([this](LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::lines(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& e : entries_)
        if (e.text == text) ++n;
    return n;
}

}  // namespace platform
