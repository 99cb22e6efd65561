#include "Timeline.h"

void Timeline::event(float time, std::string text) {
    if (echo_) std::fprintf(echo_, "[%8.3f s] %s\n", static_cast<double>(time), text.c_str());
    lines_.push_back({time, std::move(text)});
}

int Timeline::find(const std::string& needle, int from) const {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[static_cast<std::size_t>(i)].text.find(needle) != std::string::npos) return i;
    return -1;
}
