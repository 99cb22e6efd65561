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

private:
    std::vector<Line> lines_;
    std::FILE* echo_ = nullptr;
};
