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

    /// Adds a line at the current simulated time (printed at once unless quiet, and until a write has failed).
    void event(float time, std::string text);
    const std::vector<Line>& lines() const { return lines_; }
    /// Index of the first line containing `needle` at or after `from`, or -1.
    int find(const std::string& needle, int from = 0) const;
    void setEcho(std::FILE* out) { echo_ = out; }
    /// Flushes the echo and gives the errno of what did not arrive (0 when all did, or nothing is echoed).
    int echoError() const { return echo_ ? flushError(echo_, echoError_) : 0; }

    /// Flushes `out` and gives the errno of why what was written to it did not all arrive (0 when it did).
    /// `firstError` is the errno of a write seen failing earlier: the buffer that write lost is gone, so the
    /// flush may not fail again.
    static int flushError(std::FILE* out, int firstError = 0);

private:
    std::vector<Line> lines_;
    std::FILE* echo_ = nullptr;
    int echoError_ = 0;
};
