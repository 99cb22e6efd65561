/*
 * Keeps timestamped lines in memory, echoes them to a stream if one is set, and searches them.
 */
#include "Timeline.h"

#include <cerrno>

void Timeline::event(float time, std::string text) {
    // After the first failed write nothing more is tried: the reader may be gone for good.
    if (echo_ && !echoError_ && std::fprintf(echo_, "[%8.3f s] %s\n", static_cast<double>(time), text.c_str()) < 0)
        echoError_ = errno ? errno : EIO;
    lines_.push_back({time, std::move(text)});
}

int Timeline::flushError(std::FILE* out, int firstError) {
    // Cleared first, so that a stale errno is not taken for the flush's own; EIO stands in when
    // none was set.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    const int flushErrno = errno;
    if (flushed && !std::ferror(out) && !firstError) return 0;
    return firstError ? firstError : (flushErrno ? flushErrno : EIO);
}

int Timeline::find(const std::string& needle, int from) const {
    // A negative start counts as 0.
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[static_cast<std::size_t>(i)].text.find(needle) != std::string::npos) return i;
    return -1;
}
