#include "Timeline.h"

#include <cerrno>
#include <cstring>

void Timeline::event(float time, std::string text) {
    if (echo_ && std::fprintf(echo_, "[%8.3f s] %s\n", static_cast<double>(time), text.c_str()) < 0 && !echoError_)
        echoError_ = errno ? errno : EIO;
    lines_.push_back({time, std::move(text)});
}

std::string Timeline::flushFailure(std::FILE* out, int firstError) {
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    const int flushError = errno;
    if (flushed && !std::ferror(out) && !firstError) return {};
    return std::strerror(firstError ? firstError : (flushError ? flushError : EIO));
}

int Timeline::find(const std::string& needle, int from) const {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[static_cast<std::size_t>(i)].text.find(needle) != std::string::npos) return i;
    return -1;
}
