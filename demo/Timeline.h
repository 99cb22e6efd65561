#pragma once
#include <cstdio>
#include <string>
#include <vector>

/// The readable record of a demo run: simulated time and what happened, in order.
class Timeline {
public:
    struct Line {
        float time;
        std::string text;
    };

    /// Adds a line at the current simulated time (printed at once unless quiet).
    void event(float time, std::string text);
    const std::vector<Line>& lines() const { return lines_; }
    /// Index of the first line containing `needle` at or after `from`, or -1.
    int find(const std::string& needle, int from = 0) const;
    void setEcho(std::FILE* out) { echo_ = out; }
    /// Flushes the echo and says why some of it did not arrive ("" when all did, or nothing is echoed).
    std::string echoFailure() const { return echo_ ? flushFailure(echo_, echoError_) : std::string(); }

    /// Flushes `out` and says why what was written to it did not all arrive ("" when it did). `firstError` is the
    /// errno of a write seen failing earlier: the buffer that write lost is gone, so the flush may not fail again.
    static std::string flushFailure(std::FILE* out, int firstError = 0);

private:
    std::vector<Line> lines_;
    std::FILE* echo_ = nullptr;
    int echoError_ = 0;
};
