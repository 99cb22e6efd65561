#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// One captured log line.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The engine log. Lines go to every registered sink; with no sink they go to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes an information line.
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    /// Writes a warning line.
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    /// Writes an error line.
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for removeSink. Sinks must not log from inside themselves.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// Suppresses the stderr fallback when no sink is registered (quiet tests, benchmarks).
    static void setFallbackEnabled(bool enabled);
};

/// Collects log lines for the lifetime of the object (tests assert exact lines through it).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// Texts of the captured lines of one level.
    std::vector<std::string> lines(LogLevel level) const;
    std::vector<std::string> infos() const { return lines(LogLevel::Info); }
    std::vector<std::string> warnings() const { return lines(LogLevel::Warning); }
    /// True when some captured line equals text exactly.
    bool contains(std::string_view text) const;
    /// Number of captured lines that equal text.
    int count(std::string_view text) const;
    void clear() { entries_.clear(); }

private:
    int id_;
    std::vector<LogEntry> entries_;
};

}  // namespace platform
